/*
 * Takes a level from play into its pause or main menu, brings it back, or leaves it for another
 * state. Open freezes the level and queues steps in m_opening that send the gems up, cover the
 * board, hide the hints and end in ShowMenu. The chosen result goes to the screen, and OnResult
 * turns a result into resuming or leaving. ReturnToBoard lifts the freeze and uncovers the board
 * with the sweep that matches the one that covered it. Pause is the short way: it holds the clock
 * and leaves the board alone.
 */
#include "game/play/states/GameMenuPresenter.h"

#include <memory>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/StateManager.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/play/rules/GameMenuExit.h"
#include "game/play/rules/LevelExits.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GemCounter.h"
#include "game/screens/S60_Break.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S75_MainGameMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TGameMenuPresenter::Pause()
{
    // The menu on its way holds the clock already, and comes in a moment.
    if (m_opening.IsRunning())
        return;
    auto pause = std::make_shared<S60_Break>();
    // Checked before the clock is paused: with no manager no break screen would come, and nothing
    // would start the clock again.
    if (m_screen.MenuManager() == nullptr)
        return;
    TLevelPlay& play = m_screen.GetPlay();
    play.PauseClock();
    // The listener ignores the result and the resume flag, so the clock runs again whichever way
    // the break ends. It refers to play, which must outlive the break.
    pause->ConnectResultListener(&m_screen.MenuListener(),
                                 [&play](const TMyAnsiString&, bool&) { play.ResumeClock(); });
    m_screen.MenuManager()->ChangeState(pause);
}

void TGameMenuPresenter::Open()
{
    TLevelPlay& play = m_screen.GetPlay();
    // Not over a level's end, which the board's sweeps belong to.
    if (m_screen.MenuManager() == nullptr || m_opening.IsRunning() || m_screen.IsLevelFinishing() ||
        play.GetLevelEnd() != TLevelEnd::Running || m_screen.IsMishapPlaying())
        return;
    // The professor leaving gives the board back to play: the menu takes it from him.
    const bool professorUp = m_screen.IsProfessorUp();
    if (professorUp)
        m_screen.DismissProfessor(false);
    play.PauseClock();
    // Back from the menu, a warning starts again with its tick.
    m_screen.EndTimeWarning();
    // The flag only holds the level here; ReturnToBoard and the BackToLevel branch of OnResult
    // clear it again.
    play.SetGameOver(true);

    TBoard& board = m_screen.GetBoard();
    const auto fieldsBusy = [&board] { return TBoardView(board).HasRunningFieldAnimations(); };
    m_opening.Clear();
    if (professorUp)
        m_opening.Wait(kProfessorLeavingMs);
    // Animations already running on the fields are waited out before the cover starts, so the two
    // do not mix. The limit keeps an animation that never ends from holding the menu back.
    m_opening
        .Do([this] {
            if (TGemCounter* counter = m_screen.GemPile())
                counter->FlyUp(kGemsFlyUpMs, false, false);
        })
        .WaitWhile(fieldsBusy, kWaitLimitMs)
        .Do([this] { CoverBoard(); });
    const int32_t delay = HintRevealDelayOf(board);
    // No wait stands between the cover and the first hint step, so the hints go while the sweep is
    // running. With four steps the last wait ends about four delays after the sweep began.
    for (int32_t step = 0; step < TBoardView(board).CountHintSteps(); ++step)
        m_opening.Do([&board, step] { TBoardView(board).HideHintsOfStep(step); }).Wait(delay);
    m_opening
        .WaitWhile(fieldsBusy, kWaitLimitMs)
        // A frame of its own first, which clears away what the sweep has done with.
        .Wait(1)
        .WaitWhile([this] { return m_screen.IsHandlerRunning(); }, kWaitLimitMs)
        .Do([this] { ShowMenu(); });
    // If the screen goes while the steps are under way, the rest are dropped, ShowMenu among them.
    m_opening.StopWhen([this] { return !m_screen.HasScreen(); });
    m_opening.Start();
}

void TGameMenuPresenter::CoverBoard()
{
    const auto kind = int32_t(uint32_t(DrawRandomNumber()) % uint32_t(kCoverAnimationKinds));
    // The board remembers this code, and ReturnToBoard reads it back to choose the matching way
    // in.
    TBoardView(m_screen.GetBoard()).ChangeFieldStatesAnimated(kFirstCoverAnimation + kind, GFX::TMyTime::Now(), -1);
}

void TGameMenuPresenter::ShowMenu()
{
    // Asked again although Open checked it, because many frames may have passed since then.
    if (m_screen.MenuManager() == nullptr)
        return;
    auto menu = std::make_shared<S75_MainGameMenu>();
    // The listener holds the screen and not this presenter, so it is the screen that must live
    // until the menu gives its result.
    IGameMenuScreen& screen = m_screen;
    menu->ConnectResultListener(&m_screen.MenuListener(), [&screen](const TMyAnsiString& result, bool& resume) {
        screen.OnGameMenuResult(std::string(result), resume);
    });
    m_screen.MenuManager()->ChangeState(menu);
}

void TGameMenuPresenter::ReturnToBoard()
{
    TBoard& board = m_screen.GetBoard();
    const int32_t last = board.GetLastChangeAnimation();
    // With a first code of 10 and 7 kinds, a last code of 13 counts as covered and hands on 3,
    // while 19 does not and hands on -1.
    const bool covered = last >= kFirstCoverAnimation && last < kFirstCoverAnimation + kCoverAnimationKinds;
    m_screen.PlaceBoardAgain(covered ? last - kFirstCoverAnimation : -1);
    TLevelPlay& play = m_screen.GetPlay();
    // After the level's end the board is still placed again, but the clock and the game-over flag
    // stay as they are.
    if (play.GetLevelEnd() != TLevelEnd::Running || m_screen.IsLevelFinishing())
        return;
    m_screen.EndTimeWarning();
    play.SetGameOver(false);
    play.ResumeClock();
}

void TGameMenuPresenter::OnResult(const std::string& result, bool& resume)
{
    const TGameMenuExit exit = GameMenuExitFor(result, m_screen.IsPlayTest());
    // Going back to the level returns before resume is touched, so the caller's value stands.
    if (exit.leave == TGameMenuLeave::BackToLevel) {
        m_screen.GetPlay().SetGameOver(false);
        m_screen.GetPlay().ResumeClock();
        return;
    }
    if (exit.disconnect)
        m_screen.StopPlayerInput();
    // Saving comes before the switch, while the level is still the current state.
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
    // Already handled by the early return above; listed so that the switch names this value too.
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
        IGameMusicOutput& music = m_screen.Music();
        // The win tune is faded out before the change and the game music ensured after it. The
        // output was fetched beforehand, so the screen need not be asked for it once it has been
        // left.
        FadeOutWinTune(music);
        owner->ChangeState(ranking);
        EnsureGameMusic(music);
    }
}

// Without an owner, or with a key that yields no state, nothing changes and the current screen
// stays.
void TGameMenuPresenter::LeaveFor(const std::string& factoryKey)
{
    if (S40_GameMain* owner = m_screen.GetOwner())
        if (auto next = LevelExitStateByKey(factoryKey))
            owner->ChangeState(next);
}

} // namespace NoNo
