/*
 * Both methods fetch the owner through the exit screen and do nothing without one; leaving settles
 * the music around the change of screen, and saving passes the play and its level's index to
 * StoreSuspendedGame.
 */
#include "game/play/states/RegularExit.h"

#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/rules/SuspendedGame.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/RegularExitScreen.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TRegularExit::LeaveToNextScreen(bool toTemple)
{
    S40_GameMain* owner = m_screen.GetOwner();
    if (owner == nullptr)
        return;
    // The reference is used again after FollowAfterLevel, so the output has to outlive the move.
    IGameMusicOutput& music = m_screen.Music();
    FadeOutWinTune(music);
    FollowAfterLevel(*owner, LeaveLevel(toTemple));
    // The next game tune comes in under the fading win tune and plays on into the next screen.
    EnsureGameMusic(music);
}

void TRegularExit::SaveSuspendedGame()
{
    TGameProgress* progress = GetProgress();
    S40_GameMain* owner = m_screen.GetOwner();
    if (m_screen.IsPlayTest() || progress == nullptr || owner == nullptr || !owner->GetLevel())
        return;
    // The index comes from the owner's level, hence the check for one above.
    StoreSuspendedGame(*progress, m_screen.GetPlay(), owner->GetLevel()->index);
}

} // namespace NoNo
