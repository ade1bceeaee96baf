/*
 * Carries a run from one solved board to the next: a puzzle is made ahead or on demand, copied
 * into the board that is in play, and the run is set going again. The board object stays the same
 * throughout; only its contents are replaced. A puzzle made ahead counts only while it still
 * follows the current board, which is tested at every use.
 */
#include "game/play/rules/GrowingPlay.h"

#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

std::shared_ptr<TBoard> GenerateModeBoard(std::shared_ptr<TBoard> board)
{
    // Settings the generator refuses leave the file's own picture to play.
    if (board && board->GetWidth() > 0 && board->GetHeight() > 0)
        GenerateGrowingPuzzle(*board);
    return board;
}

TGrowingPlay::TGrowingPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                           TLevelPlayOptions options, bool breaksBoard)
    : TLevelPlay(std::move(board), profile, view, std::move(options)), m_breaksBoard(breaksBoard)
{
}

bool TGrowingPlay::IsBoardDone() const
{
    // The board may be solved before the ending has been noted, so a running level with a solved
    // board counts too. After a loss this is false even on a solved board.
    return GetLevelEnd() == TLevelEnd::Solved || (GetLevelEnd() == TLevelEnd::Running && GetSharedBoard()->IsSolved());
}

void TGrowingPlay::MakeNextBoardAhead()
{
    if (GetNextBoardAhead() == nullptr)
        m_nextBoard = std::make_unique<TNextGrowingBoard>(GetBoard());
}

const TNextGrowingBoard* TGrowingPlay::GetNextBoardAhead() const
{
    // A puzzle that no longer follows the board is reported as null, which makes
    // MakeNextBoardAhead replace it.
    return m_nextBoard && m_nextBoard->Follows(*GetSharedBoard()) ? m_nextBoard.get() : nullptr;
}

bool TGrowingPlay::GrowBoard()
{
    TBoard& board = GetBoard();
    MakeNextBoardAhead();
    // The call above guarantees a puzzle here. Moving it out leaves the member null, so the same
    // puzzle cannot be used twice.
    const std::unique_ptr<TNextGrowingBoard> next = std::move(m_nextBoard);
    ForgetBoardMoves();
    // Listeners hear of the change while the old fields are still in place.
    GetView().GetBoardEvents().BoardReplacing();
    next->CopyInto(board);
    const bool generated = next->IsGenerated();
    board.SetFieldsDisplayMode(kDisplayPlay);
    // Counted even when no puzzle came, so after any growth HasGameToSuspend keeps the run on an
    // untouched board.
    ++m_boardsSolved;
    ContinueRunning();
    return generated;
}

bool TGrowingPlay::HasGameToSuspend() const
{
    // A solved board only waits for the next one; time and glue end the run.
    if (GetLevelEnd() == TLevelEnd::TimeOut || GetLevelEnd() == TLevelEnd::GlueUsedUp)
        return false;
    return IsBoardDone() || m_boardsSolved > 0 || GetOptions().resumed || GetSharedBoard()->HasMarkedFields();
}

void TGrowingPlay::OnGemUncovered(TBoardField& field)
{
    TLevelPlay::OnGemUncovered(field);
    if (m_breaksBoard)
        GetBoard().BreakTheBoard(field);
}

void TGrowingPlay::OnTrapSmashed(TBoardField& field)
{
    TLevelPlay::OnTrapSmashed(field);
    if (m_breaksBoard)
        GetBoard().BreakTheBoard(field);
}

} // namespace NoNo
