/*
 * Ends a lookup by tag that found no usable item: a class mismatch is logged, then a message box
 * is shown and an exception is thrown.
 */
#include "engine/screenscript/TypedBlitterLookup.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"

namespace GFX {

void ReportMissingBlitter(const std::string& tag, const std::string& screenName, const TBlitter* found,
                          const char* wantedClass)
{
    // GetTypedBlitter passes a wanted class even when the item is null, so both are tested before
    // the item's class name is read.
    if (found != nullptr && wantedClass != nullptr) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("blitter with tag " + tag + " in screen " + screenName + " is a " + found->GetClassName() +
                           ", not a " + wantedClass);
    }
    ShowMessageBox("could not find blitter with tag '" + tag + "' in screen " + screenName, "",
                   GFX::MessageBoxButtons::Ok);
    throw TFatalException("could not find blitter with tag " + tag + " in screen " + screenName);
}

} // namespace GFX
