/*
 * Fills the list box and edit field of the engine's test screen with fixed sample content once the
 * screen is built, and logs entering and leaving it. Each override runs the base class's step
 * first and then adds its own.
 */
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FrontEndElements.h"

#include "engine/foundation/LogFile.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"

namespace NoNo {

const std::vector<std::string>& TEngineTestScreen::GetListRows()
{
    static const std::vector<std::string> rows = {"Temple of the Dawn", "Moss Gate",    "Jaguar Steps",
                                                  "Hall of Echoes",     "Sunken Court", "Gold Observatory"};
    return rows;
}

const std::string& TEngineTestScreen::GetDefaultName()
{
    static const std::string name = "Explorer";
    return name;
}

void TEngineTestScreen::FillScreen(GFX::TCompositeBlitter& screen)
{
    const TEngineTestElements elements = TEngineTestElements::From(screen);
    // Clearing first keeps a second fill of the same screen from adding the rows twice.
    elements.list->ClearRows();
    for (const std::string& row : GetListRows())
        elements.list->AddRow(row);
    elements.list->SelectRow(1);
    elements.field->SetText(GetDefaultName());
}

void TEngineTestScreen::OnScreenBuilt()
{
    S0_Test::OnScreenBuilt();
    // Without a screen the filling is skipped.
    if (GFX::TCompositeBlitter* screen = GetScreen())
        FillScreen(*screen);
}

void TEngineTestScreen::OnEntered()
{
    S0_Test::OnEntered();
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Test screen entered");
}

void TEngineTestScreen::OnLeave(bool& keepScreen)
{
    // The base class gets the caller's flag by reference; nothing here changes it afterwards.
    S0_Test::OnLeave(keepScreen);
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine("Test screen left");
}

} // namespace NoNo
