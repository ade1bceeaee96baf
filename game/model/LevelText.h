#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/model/LevelLoadError.h"

namespace NoNo {

class TBoard;

// The level text: format version, size, position, one byte per cell (column by column, each on its
// own line), the settings, optionally the player's marks, and the goal.
constexpr int32_t kLevelTextVersion = 4;
// Authored levels (read without marks) have at most this many columns and rows.
constexpr int32_t kMaxLevelSide = 32;
// Suspended games (read with marks) of the growing game modes may be larger, up to this.
constexpr int32_t kMaxSuspendedSide = 128;

// The text of the board, in the current version. W is the number of columns, H the size of the
// first column.
std::string BuildLevelText(const TBoard& board, bool withMarks);

// Reads a level text of version 1 to 4 into the board. Everything is checked before the board
// changes: the version, the size (1 … 32, or 1 … 128 with marks), cell codes that stand for states
// 0 … 17, the game mode 0 … 7, switches 0 or 1, marks -1 … 2, numbers that fit, and the text
// complete with nothing after it. A text must be read with the marks choice it was written with.
// Items a version lacks (the trap autosolve mode before 2, the goal before 4) keep the board's
// values. Raises TLevelLoadError.
void ReadLevelText(TBoard& board, std::string_view text, bool withMarks);

} // namespace NoNo
