/*
 * Tallies the levels a profile solves without dragging or without switching tools by mouse, and
 * turns a due tally into a reminder when a level is entered. CountSolved raises the tallies,
 * Choose tests them against the level limits from ReadLevels, and OfferAtEntry restarts the chosen
 * one and asks the level to show its text. The tallies live in the profile; nothing is stored
 * here.
 */
#include "game/play/rules/UsageReminders.h"

#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Translation.h"
#include "engine/resources/ResManager.h"
#include "game/model/ProfileState.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {

namespace {

// Every fifth level solved without the way of playing, counted from the tally's restart at 1.
bool IsReminderDue(int32_t tally)
{
    // Tallies of 2, 7 and 12 are due, as (7 + 3) % 5 is 0; one just set back to 1 leaves 4 and is
    // not.
    return tally != 0 && (tally + 3) % 5 == 0;
}

int32_t ReadLevel(const GFX::TResManager& resources, const char* name)
{
    try {
        return resources.GetValues().GetInt(name);
    } catch (const TGeneralException& error) {
        GFX::WriteMainLogLine("The professor's reminder has no level: " + error.GetMessage());
        // No level index is greater than this, so a limit that cannot be read switches its
        // reminder off and the level is entered as usual.
        return INT32_MAX;
    }
}

} // namespace

TUsageReminders::TLevels TUsageReminders::ReadLevels()
{
    TLevels levels;
    if (const GFX::TResManager* resources = GFX::TResManager::GetSingleton()) {
        levels.drag = ReadLevel(*resources, "s83_hint");
        levels.rightButton = ReadLevel(*resources, "s84_hint");
    }
    return levels;
}

TUsageReminders::TReminder TUsageReminders::Choose(const TProfileState& profile, const TLevels& levels)
{
    const int32_t level = profile.currentLevel;
    // The limit itself is left out here but included in CountSolved: with a limit of 20, solving
    // level 20 raises the tally, and the reminder can come from level 21 on.
    if (level > levels.rightButton && IsReminderDue(profile.solvedWithoutRightButton) &&
        profile.rightMouseButtonOption == 0)
        return TReminder::RightButton;
    if (level > levels.drag && IsReminderDue(profile.solvedWithoutDragging))
        return TReminder::Drag;
    return TReminder::None;
}

bool TUsageReminders::OfferAtEntry(TLevelPlay& play, const TLevels& levels)
{
    TProfileState* player = play.GetProfile();
    // Leaves before any tally is touched, so a reminder that is due stays due for a later entry.
    if (player == nullptr || play.GetView().IsProfessorUp())
        return false;
    TProfileState& profile = *player;
    switch (Choose(profile, levels)) {
    case TReminder::RightButton:
        // Restarted whether or not the explanation is then shown; otherwise a text already shown
        // once would stay due at each entry and keep the drag reminder from its turn.
        profile.solvedWithoutRightButton = 1;
        return play.ShowExplanationOnce(kRightButtonExplanation, RightButtonText(), nullptr);
    case TReminder::Drag:
        profile.solvedWithoutDragging = 1;
        return play.ShowExplanationOnce(kDragExplanation, DragText(), nullptr);
    case TReminder::None:
        break;
    }
    return false;
}

// Takes profile.currentLevel as the level that was solved, so it belongs before that index moves
// on.
void TUsageReminders::CountSolved(TProfileState& profile, const TLevels& levels, const TSolvedLevel& solved)
{
    const int32_t level = profile.currentLevel;
    if (!solved.dragged && level >= levels.drag)
        ++profile.solvedWithoutDragging;
    // A level solved without the hammer needed no switch of tools and leaves this tally as it is.
    if (!solved.toolSwitchedByMouse && level >= levels.rightButton && solved.hammerUsed)
        ++profile.solvedWithoutRightButton;
}

std::string TUsageReminders::DragText()
{
    return GFX::TranslateText("Denk daran, Du kannst auch mehrere Felder auf einmal l\xF6sen: Halte die Maustaste "
                              "gedr\xFC"
                              "ckt und ziehe den Zeiger \xFC"
                              "ber die Felder!");
}

std::string TUsageReminders::RightButtonText()
{
    return GFX::TranslateText("Denk daran, Du kannst zwischen der Hand und dem Hammer auch mit dem rechten "
                              "Mausknopf oder dem Mausrad umschalten!");
}

} // namespace NoNo
