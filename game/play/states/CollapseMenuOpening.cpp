/*
 * Freezes a collapse run, then queues the steps that clear its board away and finish by showing
 * the run menu. Open pauses the clock and sets the game-over flag at once; what follows goes into
 * m_steps in the order it is to happen. The steps run after Open has returned and refer to this
 * object and the board, so both must outlive the queue.
 */
#include "game/play/states/CollapseMenuOpening.h"

#include <cstdint>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/states/CollapseMenuScreen.h"
#include "game/play/states/GameMenuPresenter.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TCollapseMenuOpening::TCollapseMenuOpening(ICollapseMenuScreen& screen, TCollapsePlay& play, TBoard& board)
    : m_screen(screen), m_play(play), m_board(board)
{
}

void TCollapseMenuOpening::Open()
{
    // The professor leaving gives the board back to play: the menu takes it from him.
    const bool professorUp = m_screen.IsProfessorStanding();
    if (professorUp)
        m_screen.SendProfessorAway();
    TCollapsePlay& play = m_play;
    play.PauseClock();
    play.SetGameOver(true);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    TBoard& board = m_board;
    const auto fieldsBusy = [&board] { return TBoardView(board).HasRunningFieldAnimations(); };
    // The queue is a member that Open appends to, so it has to start empty each time.
    m_steps.Clear();
    if (professorUp)
        m_steps.Wait(TGameMenuPresenter::kProfessorLeavingMs);
    m_steps
        .Do([this] {
            if (TGemCounter* counter = m_screen.MenuGemPile())
                counter->FlyUp(TGameMenuPresenter::kGemsFlyUpMs, false, false);
        })
        .Wait(TGameMenuPresenter::kGemsFlyUpMs)
        .Do([&board] {
            // Taken as unsigned, the draw leaves a remainder from 0 to kCoverAnimationKinds - 1,
            // so the code stays within the covering sweeps.
            const int32_t cover = TGameMenuPresenter::kFirstCoverAnimation +
                                  int32_t(uint32_t(DrawRandomNumber()) % TGameMenuPresenter::kCoverAnimationKinds);
            TBoardView(board).ChangeFieldStatesAnimated(cover, GFX::TMyTime::Now(), -1);
        });
    const int32_t delay = HintRevealDelayOf(board);
    // The hint steps are counted while the queue is built, and each lambda keeps its own number:
    // three steps queue 0, 1 and 2, each followed by a wait of delay.
    for (int32_t step = 0; step < TBoardView(board).CountHintSteps(); ++step)
        m_steps.Do([&board, step] { TBoardView(board).HideHintsOfStep(step); }).Wait(delay);
    m_steps
        .WaitWhile(fieldsBusy, TGameMenuPresenter::kWaitLimitMs)
        // A frame of its own first, which clears away what the sweep has done with.
        .Wait(1)
        .Do([this] { m_screen.ShowRunMenu(); });
    m_steps.Start();
    // Without a host no frames come: the menu opens at once.
    if (GetScreenHost() == nullptr)
        m_steps.RunToEnd();
}

} // namespace NoNo
