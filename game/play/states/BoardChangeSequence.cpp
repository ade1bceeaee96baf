/*
 * Exchanges the board of a growing game for its larger successor: one sweep of field animations
 * covers the old board, the board grows, and a second sweep uncovers the new one. Start begins the
 * first sweep, Advance moves on once a sweep has ended, and RunToEnd takes the remaining steps
 * without waiting. The play's game-over flag is held from Start until Finish clears it.
 */
#include "game/play/states/BoardChangeSequence.h"

#include "engine/foundation/ReentryGuard.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TBoardChangeSequence::Start()
{
    // Under way from here: the professor's exit below may run frames that tick the clock.
    m_step = TStep::Covering;
    TBoard& board = m_screen.GetBoard();
    // The professor's words and focus belong to the board that goes.
    m_screen.DismissProfessor(false);
    m_screen.GetGrowingPlay().SetGameOver(true);
    board.SetHoveredField(nullptr, false);
    StartSweep(kFirstCoverAnimation + DrawRandomNumber() % kCoverAnimationKinds);
}

void TBoardChangeSequence::StartSweep(int32_t animation)
{
    TBoardView(m_screen.GetBoard()).ChangeFieldStatesAnimated(animation, GFX::TMyTime::Now(), -1);
    // The time limit lets RunStep go on even if a field animation is still reported as running.
    m_sweepLimit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kSweepLimitMs);
}

void TBoardChangeSequence::Advance()
{
    // A step may run frames that call Advance again; the nested call then does nothing, so no step
    // is taken twice.
    const GFX::TReentryGuard guard(m_advancing);
    if (guard.Entered())
        RunStep(true);
}

void TBoardChangeSequence::RunToEnd()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    // Ends after two passes at most, as each one moves on: from Covering to Uncovering, then to
    // Finished.
    while (m_step != TStep::Finished)
        RunStep(false);
}

void TBoardChangeSequence::RunStep(bool waitForSweep)
{
    if (m_step == TStep::Finished)
        return;
    if (waitForSweep && GFX::TMyTime::Now() < m_sweepLimit &&
        TBoardView(m_screen.GetBoard()).HasRunningFieldAnimations())
        return;
    if (m_step == TStep::Covering)
        Grow();
    else
        Finish();
}

void TBoardChangeSequence::Grow()
{
    TBoard& board = m_screen.GetBoard();
    // Read before the board grows and before StartSweep begins another animation, because the
    // uncovering sweep is worked out from it.
    const int32_t cover = board.GetLastChangeAnimation();
    TGrowingPlay& play = m_screen.GetGrowingPlay();
    play.GrowBoard();
    // No input until the new board has come in.
    play.SetGameOver(true);
    // If the grown board cannot be placed there is nothing to uncover, so the sequence ends at
    // once and input is given back.
    if (!m_screen.PlaceGrownBoard()) {
        Finish();
        return;
    }
    // Pairs the sweeps by their offset: a cover of kFirstCoverAnimation + 2 is followed by
    // animation 2.
    StartSweep(cover - kFirstCoverAnimation);
    m_step = TStep::Uncovering;
}

void TBoardChangeSequence::Finish()
{
    TGrowingPlay& play = m_screen.GetGrowingPlay();
    play.RefillProfessorPatience();
    play.SetGameOver(false);
    m_step = TStep::Finished;
}

} // namespace NoNo
