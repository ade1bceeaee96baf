#pragma once

#include <optional>

#include "game/screens/GameStateLauncher.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The board the current player meets on the screen that GetNextMenuState would make, decided on a
// copy of the profile (nothing changes); nothing when that screen shows no board of its own.
std::optional<TUpcomingBoard> UpcomingBoardOfNextMenuState();
// The same for leaving the level just finished for the next screen (the tally's click).
std::optional<TUpcomingBoard> UpcomingBoardAfterLevel();

// A screen's timer tick while the player reads or chooses: one piece of the board's pictures through
// the launcher (IGameStateLauncher::PrepareBoardAhead). False once nothing is left to do, and the
// screen stops ticking for it.
bool PrepareUpcomingBoard(std::optional<TUpcomingBoard> board, GFX::TCompositeBlitter* screen, bool screenShowsBoard);

// The period of those ticks: a piece is short, and the screen stays smooth between them.
constexpr int32_t kBoardAheadPeriodMs = 100;
// How long a screen the player acts on is left alone before such pieces start there (the editor, a
// timed stage): a piece may take a long frame, which must never fall between his strokes.
constexpr int32_t kBoardAheadRestMs = 1000;

} // namespace NoNo
