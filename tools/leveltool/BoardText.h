#pragma once

#include <string>

#include "game/model/FieldState.h"

namespace NoNo {
class TBoard;
}

namespace leveltool {

// The board as text for a developer: one line per row, a character per field ('.' for the blank
// states, else the state's number in base 18: 0 … 9, A … H), the row hints to the right, the
// column hints below, then the size, mode and the settings that differ from the defaults. With
// marks, a second grid shows them ('-' none, 'e' empty, 'g' gem, 'w' warning).
std::string DescribeBoard(const NoNo::TBoard& board, bool withMarks);

// The character of a field state in DescribeBoard.
char StateCharacter(NoNo::TFieldState state);

} // namespace leveltool
