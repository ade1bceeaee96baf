/*
 * Records a finished tutorial in the player's profile and works out where the player goes next,
 * together with a log line that carries the play time. The profile is changed in place, while the
 * destination is only returned for the caller to act on.
 */
#include "game/play/tutorial/TutorialFinish.h"

#include "engine/foundation/StringUtils.h"
#include "game/model/ProfileState.h"

namespace NoNo {

TTutorialFinish::TResult TTutorialFinish::Apply(TProfileState& profile, TWhich which)
{
    profile.suspendedLevel = -1;
    // The full course sets the same mark as the first part.
    if (which == TWhich::SecondPart)
        profile.secondTutorialPartDone = 1;
    else
        profile.firstTutorialDone = 1;
    // The play time of a player who never took the tutorial again.
    if (profile.tutorialReOffers == 0)
        profile.keptValue3 = profile.playTime;

    TResult result;
    const std::string time = IntToString(profile.playTime);
    switch (which) {
    case TWhich::FirstPart:
        result.logLine = "TU1:\t" + time;
        // Any current level other than 0 skips the story page.
        if (profile.currentLevel != 0) {
            result.next = TNext::TempleSelection;
            result.templeMode = 0;
        } else {
            result.next = TNext::StoryPage;
            result.storyPage = "s160_comic_c";
        }
        break;
    case TWhich::SecondPart:
        result.logLine = "TU2:\t" + time;
        result.next = TNext::StoryPage;
        result.storyPage = "s160_comic_d";
        break;
    case TWhich::Full:
        result.logLine = "TU:\t" + time;
        result.next = TNext::TempleSelection;
        // Current level 0 gives mode 1; level 4, say, gives mode 0.
        result.templeMode = profile.currentLevel == 0 ? 1 : 0;
        break;
    }
    return result;
}

} // namespace NoNo
