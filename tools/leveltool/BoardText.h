#pragma once

#include <string>

namespace NoNo {
class TBoard;
}

namespace leveltool {

// The board as text for a developer: one line per row, a character per field ('.' for the non-gem
// states 7, 8 and 14, else the state in base 18: 0 … 9, A … H), the row hints to the right, the
// column hints below, then the size, mode and the settings that differ from the defaults. With
// marks, a second grid shows them ('-' none, 'e' empty, 'g' gem, 'w' warning).
std::string DescribeBoard(const NoNo::TBoard& board, bool withMarks);

// The character of a field state in DescribeBoard.
char StateCharacter(int state);

} // namespace leveltool
