/*
 * Shows the two start-up boxes of the single-instance check, each setting up the program language
 * first because their texts are translated before the game base exists.
 */
#include "game/app/InstanceBoxes.h"

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "engine/host/ProgramLanguage.h"
#include "platform/wx/Locale.h"

namespace NoNo {

namespace {
void SpeakPlayersLanguage()
{
    GFX::TProgramLanguage::SetUp();
    // The game base sets the language up again and reports a damaged catalog then, in its log.
    platform::TakeCatalogProblems();
}
} // namespace

bool AskToStartBesideSilentCopy()
{
    SpeakPlayersLanguage();
    const int answer = ShowMessageBox(
        GFX::TranslateText("Another copy of Marrowdale is running but does not answer.\n\nStart this copy anyway? "
                           "If the other one goes on later, the two may overwrite each other's saved progress."),
        GFX::TranslateText("Marrowdale"), GFX::MessageBoxButtons::YesNo | GFX::MessageBoxIcon::Question);
    // Any answer but Yes counts as a refusal; the caller then gives up its instance link and ends.
    return answer == GFX::MessageBoxResultYes;
}

void TellStartingWithoutLock(const std::string& problem)
{
    SpeakPlayersLanguage();
    // The reason is put in after translation: the catalog is looked up by the fixed English text,
    // which a filled-in reason would no longer match. The reason itself appears as passed in.
    ShowMessageBox(
        ReplaceAll(GFX::TranslateText("Marrowdale cannot make sure that it runs only once: <REASON>.\n\nThe game "
                                      "starts anyway. Do not start it a second time while it runs, or the two "
                                      "copies may overwrite each other's saved progress."),
                   "<REASON>", problem),
        GFX::TranslateText("Marrowdale"), GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
}

} // namespace NoNo
