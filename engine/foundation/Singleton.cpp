/*
 * Shows a warning box saying that the singleton asked for already exists.
 */
#include "engine/foundation/Singleton.h"

#include "engine/foundation/MessageBox.h"

void ReportSingletonClash()
{
    ShowMessageBox("Singleton already created in Singleton::GetSingleton", "Fatal Error",
                   GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
}
