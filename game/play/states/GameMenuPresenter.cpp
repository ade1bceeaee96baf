#include "game/play/states/GameMenuPresenter.h"

#include <memory>

#include "engine/host/GameBase.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "game/play/rules/GameMenuExit.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S60_Break.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S75_MainGameMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TGameMenuPresenter::Pause()
{
    auto pause = std::make_shared<S60_Break>();
    if (m_screen.GetManager() == nullptr)
        return;
    TLevelPlay& play = *m_screen.m_play;
    play.PauseClock();
    pause->ConnectResultListener(&m_screen, [&play](const TMyAnsiString&, bool&) { play.ResumeClock(); });
    m_screen.GetManager()->ChangeState(pause);
}

void TGameMenuPresenter::Open()
{
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr && host->GetNestingDepth() != 1)
        return;
    auto menu = std::make_shared<S75_MainGameMenu>();
    if (m_screen.GetManager() == nullptr)
        return;
    m_screen.m_play->PauseClock();
    // Back from the menu, a warning starts again with its tick.
    m_screen.m_time.EndWarning();
    m_screen.m_play->SetGameOver(true);
    if (m_screen.IsProfessorUp())
        m_screen.DismissProfessor(true);
    S41_Regular& screen = m_screen;
    menu->ConnectResultListener(&m_screen, [&screen](const TMyAnsiString& result, bool& resume) {
        screen.OnGameMenuResult(std::string(result), resume);
    });
    m_screen.GetManager()->ChangeState(menu);
}

void TGameMenuPresenter::OnResult(const std::string& result, bool& resume)
{
    const TGameMenuExit exit = GameMenuExitFor(result, m_screen.m_testProfile != nullptr);
    if (exit.leave == TGameMenuLeave::BackToLevel) {
        m_screen.m_play->SetGameOver(false);
        m_screen.m_play->ResumeClock();
        return;
    }
    if (exit.disconnect)
        m_screen.DisconnectAll(false);
    if (exit.saveGame)
        m_screen.SaveSuspendedGame();
    resume = false;
    switch (exit.leave) {
    case TGameMenuLeave::AfterLevel:
        m_screen.LeaveToNextScreen(true);
        break;
    case TGameMenuLeave::MainMenu:
        LeaveFor("s3_mainmenu");
        break;
    case TGameMenuLeave::QuitGame:
        RequestGameQuit();
        break;
    case TGameMenuLeave::ArcadeHighscores:
        if (S40_GameMain* owner = m_screen.GetOwner())
            owner->ChangeState(std::make_shared<S71_ArcadeHighscores>());
        break;
    case TGameMenuLeave::BackToLevel:
        break;
    }
}

void TGameMenuPresenter::LeaveAfterTally(const std::string& command)
{
    S40_GameMain* owner = m_screen.GetOwner();
    if (owner == nullptr)
        return;
    if (command == "backtomainmenu") {
        LeaveFor("s3_mainmenu");
    } else if (auto ranking = MakeRanking()) {
        // The rank screen has the game music under it, as any screen after a level has.
        IGameMusicOutput& music = GameMusicOutput();
        FadeOutWinTune(music);
        owner->ChangeState(ranking);
        EnsureGameMusic(music);
    }
}

void TGameMenuPresenter::LeaveFor(const std::string& factoryKey)
{
    if (S40_GameMain* owner = m_screen.GetOwner())
        if (auto next = LevelExitStateByKey(factoryKey))
            owner->ChangeState(next);
}

} // namespace NoNo
