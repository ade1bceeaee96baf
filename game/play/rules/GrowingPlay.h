#pragma once

#include <cstdint>
#include <memory>

#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/NextGrowingBoard.h"

namespace NoNo {

// The rules of the growing boards without a screen (game modes 2 and 6): every solved board is
// followed by a newly generated one a row and a column larger, while score, time, glue and owls
// carry on; in the breaking mode every correctly found field cracks the board and the pieces it
// cuts off fall away. Only time or glue end the run, and they end it as they end a regular level:
// the failure is counted, logged, and a run lost by glue may offer the tutorial again.
class TGrowingPlay : public TLevelPlay
{
public:
    TGrowingPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options,
                 bool breaksBoard);

    bool BreaksBoard() const { return m_breaksBoard; }
    // The boards finished in this run.
    int32_t GetBoardsSolved() const { return m_boardsSolved; }
    // The board is finished and the run goes on: time for the next board.
    bool IsBoardDone() const;
    // The next, larger board: the moves of the last one are forgotten, the board grows by a column
    // and a row and gets a new puzzle in play view, and play goes on. Where no puzzle of that size
    // comes together the board keeps its size with a new puzzle. False when no puzzle came at all.
    // The puzzle made ahead is taken where it still follows the board; otherwise one is made now.
    bool GrowBoard();
    // Makes the next board's puzzle now, ahead of its turn (one call: a large board may take a long
    // frame); nothing when one that follows the board is there already.
    void MakeNextBoardAhead();
    // The next board made ahead that still follows the board (null: none yet).
    const TNextGrowingBoard* GetNextBoardAhead() const;
    // A run goes on past its boards: once it has grown (or came back grown) it is kept even on a
    // board not yet touched, or solved with the next one still to come.
    bool HasGameToSuspend() const override;

    void OnGemUncovered(TBoardField& field) override;
    void OnTrapSmashed(TBoardField& field) override;

private:
    bool m_breaksBoard;
    int32_t m_boardsSolved = 0;
    std::unique_ptr<TNextGrowingBoard> m_nextBoard;
};

// A generated board in place of the level file's picture, at the file's size with its settings.
std::shared_ptr<TBoard> GenerateModeBoard(std::shared_ptr<TBoard> board);

} // namespace NoNo
