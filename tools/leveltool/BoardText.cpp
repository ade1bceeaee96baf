/*
 * Turns a board into readable text by walking its fields row by row and asking each line for its
 * hint text. DescribeBoard appends everything to one string: the grid with row hints, the column
 * hints, the settings and, on request, the marks. StateCharacter and MarkCharacter reduce a field
 * to one character, which keeps the columns of both grids aligned.
 */
#include "tools/leveltool/BoardText.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace leveltool {

char StateCharacter(NoNo::TFieldState state)
{
    // Blank states are sorted out first, so only gem states reach the digit table. Its 18
    // characters are indexed by the state's number, for example 10 gives A.
    if (!NoNo::TBoardField::IsGemState(state))
        return '.';
    static const char digits[] = "0123456789ABCDEFGH";
    return NoNo::IsKnownFieldState(state) ? digits[NoNo::FieldStateNumber(state)] : '?';
}

namespace {
char MarkCharacter(NoNo::TFieldMark mark)
{
    switch (mark) {
    case NoNo::TFieldMark::Empty:
        return 'e';
    case NoNo::TFieldMark::Gem:
        return 'g';
    case NoNo::TFieldMark::Warning:
        return 'w';
    // Any mark without a case of its own is shown as unmarked.
    default:
        return '-';
    }
}
} // namespace

std::string DescribeBoard(const NoNo::TBoard& board, bool withMarks)
{
    const NoNo::TBoard& lines = board;
    const int32_t width = board.GetWidth();
    const int32_t height = board.GetHeight();
    std::string text;
    for (int32_t y = 0; y < height; ++y) {
        // GetField takes the column first. In GetLine the flag chooses the direction: true for row
        // y, false for column x.
        for (int32_t x = 0; x < width; ++x)
            text += StateCharacter(board.GetField(x, y)->GetState());
        text += "  " + lines.GetLine(y, true)->GetHint()->BuildHintText() + "\n";
    }
    // Column hints below, one number per line of text, aligned with their column.
    std::vector<std::vector<std::string>> columns;
    std::size_t depth = 0;
    for (int32_t x = 0; x < width; ++x) {
        std::vector<std::string> numbers;
        // A column's hint text holds one number per line, so splitting it gives the numbers from
        // top to bottom. depth becomes the longest such list.
        SplitString(lines.GetLine(x, false)->GetHint()->BuildHintText(), '\n', numbers);
        depth = std::max(depth, numbers.size());
        columns.push_back(std::move(numbers));
    }
    // Hints are aligned at the top. Columns with the hints 3 1 and 2 print as "32" and then "1"
    // followed by a space.
    for (std::size_t row = 0; row < depth; ++row) {
        std::string line;
        bool any = false;
        for (const auto& numbers : columns) {
            if (row < numbers.size()) {
                // Numbers of more than one digit are shown by their last digit; the full hint is
                // in the row list below.
                line += numbers[row].back();
                any = true;
            } else {
                // The space holds the place of a column whose hint is already used up, so later
                // columns stay under their fields.
                line += ' ';
            }
        }
        if (any)
            text += line + "\n";
    }
    text += "\ncolumn hints:";
    // The line breaks within a hint become spaces, which puts all column hints on one line with
    // every digit shown.
    for (int32_t x = 0; x < width; ++x)
        text += " [" + ReplaceAll(lines.GetLine(x, false)->GetHint()->BuildHintText(), "\n", " ") + "]";
    text += "\n";

    const NoNo::TLevelSettings& settings = board.GetSettings();
    text += "size " + std::to_string(width) + " x " + std::to_string(height) + ", position " +
            std::to_string(board.GetRecordedPosition().x) + ", " + std::to_string(board.GetRecordedPosition().y) +
            ", mode " + std::to_string(settings.GameMode) + " " + NoNo::GetGameModeName(settings.GameMode) + ", gems " +
            std::to_string(board.CountGems()) + ", total time " + std::to_string(settings.TotalTime) + ", goal " +
            std::to_string(settings.Goal) + ", trap autosolve " + std::to_string(settings.TrapAutosolveMode) + "\n";

    if (withMarks) {
        text += "\nmarks:\n";
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                text += MarkCharacter(board.GetField(x, y)->GetMark());
            text += "\n";
        }
    }
    return text;
}

} // namespace leveltool
