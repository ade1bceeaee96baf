/*
 * Generates a growing run's next puzzle on a private board and later transfers it into the board
 * in play. The constructor does all the generating, so Follows and CopyInto only read the prepared
 * result. Follows compares against the size the puzzle was made from, not the larger size it may
 * have.
 */
#include "game/play/rules/NextGrowingBoard.h"

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/NonoSolver.h"

namespace NoNo {

bool GenerateGrowingPuzzle(TBoard& board)
{
    TSolverStatistics statistics;
    return board.GenerateRandomPuzzle(statistics, true, 0);
}

TNextGrowingBoard::TNextGrowingBoard(TBoard& from)
    : m_board(std::make_shared<TBoard>()), m_fromWidth(from.GetWidth()), m_fromHeight(from.GetHeight())
{
    m_board->GetSettings() = from.GetSettings();
    m_board->GetPalette() = from.GetPalette();
    // A 10 by 10 board is tried at 11 by 11 first, and only a failed try falls back to 10 by 10.
    m_board->Resize(uint32_t(m_fromWidth + 1), uint32_t(m_fromHeight + 1));
    m_generated = GenerateGrowingPuzzle(*m_board);
    if (!m_generated) {
        // Past the generator's largest board the run goes on at the size it reached.
        m_board->Resize(uint32_t(m_fromWidth), uint32_t(m_fromHeight));
        m_generated = GenerateGrowingPuzzle(*m_board);
    }
}

bool TNextGrowingBoard::Follows(const TBoard& board) const
{
    return board.GetWidth() == m_fromWidth && board.GetHeight() == m_fromHeight;
}

void TNextGrowingBoard::CopyInto(TBoard& board) const
{
    const TBoard& next = *m_board;
    // The resize comes before the loops because they index the target by the prepared board's
    // size.
    board.Resize(uint32_t(next.GetWidth()), uint32_t(next.GetHeight()));
    for (int32_t x = 0; x < next.GetWidth(); ++x)
        for (int32_t y = 0; y < next.GetHeight(); ++y) {
            const TBoardField& from = *next.GetField(x, y);
            TBoardField& to = *board.GetField(x, y);
            to.SetState(from.GetState());
            // A field the solver left open keeps both marks at 1.
            to.SetSolverMarkByte(from.CanBeEmpty() ? 1 : 0, 0);
            to.SetSolverMarkByte(from.CanBeGem() ? 1 : 0, 1);
        }
    board.GetPalette() = m_board->GetPalette();
    board.RefreshAllLines();
}

} // namespace NoNo
