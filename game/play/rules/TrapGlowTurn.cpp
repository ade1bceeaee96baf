/*
 * Counts the current game run's glow counter down by one a call, tries a few random fields when it
 * reaches 1, and starts the count again on the following call.
 */
#include "game/play/rules/TrapGlowTurn.h"

#include "game/model/GameRun.h"
#include "game/play/rules/LevelState.h"

namespace NoNo {

namespace {

// The random fields tried for a trap glow each time its turn comes.
constexpr int32_t kTrapGlowTries = 5;

} // namespace

void AdvanceTrapGlowTurn(TLevelState& state)
{
    // A reference, so the count is kept in the game run and goes on from one level to the next.
    int32_t& glow = CurrentGameRun().framesToTrapGlow;
    if (--glow == 1) {
        TBoard& board = *state.board;
        // Returning leaves the counter at 1, so this turn is lost rather than put off: the next
        // call brings it to 0 and restarts it. The size checks also keep the remainders below from
        // dividing by zero.
        if (state.view.IsProfessorUp() || state.options.tutorialRunning || board.GetWidth() <= 0 ||
            board.GetHeight() <= 0)
            return;
        for (int32_t attempt = 0; attempt < kTrapGlowTries; ++attempt) {
            const int32_t row = DrawRandomNumber() % board.GetHeight();
            const int32_t column = DrawRandomNumber() % board.GetWidth();
            if (state.view.TrapGlow(*board.GetField(column, row)))
                break;
        }
    } else if (glow <= 0) {
        glow = kTrapGlowPeriod;
    }
}

} // namespace NoNo
