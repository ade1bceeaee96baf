#include "game/play/states/S41_Regular.h"

// The way out of a level on the game screen: where the player goes next, and the game kept to take up
// again.

#include <utility>

#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/rules/SuspendedGame.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void S41_Regular::OnBoardSolved()
{
    m_end.OpenTally();
}

void S41_Regular::LeaveToNextScreen(bool toTemple)
{
    if (m_owner == nullptr)
        return;
    IGameMusicOutput& music = Music();
    FadeOutWinTune(music);
    FollowAfterLevel(LeaveLevel(toTemple));
    // The next game tune comes in under the fading win tune and plays on into the next screen.
    EnsureGameMusic(music);
}

void S41_Regular::FollowAfterLevel(const TAfterLevel& after)
{
    NoNo::FollowAfterLevel(*m_owner, after);
}

void S41_Regular::SaveSuspendedGame()
{
    TGameProgress* progress = GetProgress();
    if (m_testProfile || progress == nullptr || m_owner == nullptr || !m_owner->GetLevel())
        return;
    StoreSuspendedGame(*progress, *m_play, m_owner->GetLevel()->index);
}

void S41_Regular::ShowGameOver(const std::string& text)
{
    m_end.ShowGameOver(text);
}

} // namespace NoNo
