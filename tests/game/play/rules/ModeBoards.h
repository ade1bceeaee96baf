#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/model/Board.h"

// Boards for the mode tests: drawn as rows of text ('#' a gem, '.' a blank field), or the tutorials'
// boards as the level set draws them (data/levels/pictures.txt).
namespace modetest {

inline void FillBoard(NoNo::TBoard& board, const std::vector<std::string>& rows)
{
    const auto height = static_cast<uint32_t>(rows.size());
    const auto width = static_cast<uint32_t>(rows.empty() ? 0 : rows.front().size());
    board.Resize(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            board.GetField(int32_t(x), int32_t(y))
                ->SetState(rows[y][x] == '.' ? NoNo::TFieldState::Blank : NoNo::TFieldState::Red);
    board.RefreshAllLines();
}

inline std::shared_ptr<NoNo::TBoard> MakeBoard(const std::vector<std::string>& rows)
{
    auto board = std::make_shared<NoNo::TBoard>();
    FillBoard(*board, rows);
    return board;
}

// 'g' gem mark, 'e' empty mark, anything else none.
inline void MarkRow(NoNo::TBoard& board, int32_t y, const std::string& marks)
{
    for (int32_t x = 0; x < board.GetWidth(); ++x) {
        const char c = marks[std::size_t(x)];
        board.GetField(x, y)->SetMark(c == 'g'   ? NoNo::TFieldMark::Gem
                                      : c == 'e' ? NoNo::TFieldMark::Empty
                                                 : NoNo::TFieldMark::Covered);
    }
}

// The picture of the level set: every letter a gem, '.' blank.
inline std::vector<std::string> LevelPicture(const std::string& name)
{
    std::ifstream in(std::string(MARROWDALE_SOURCE_DIR) + "/data/levels/pictures.txt");
    std::string line;
    std::vector<std::string> rows;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "picture " + name) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.empty() || line[0] == '#' || line.starts_with("picture "))
            break;
        rows.push_back(line);
    }
    if (rows.empty())
        throw std::runtime_error("no picture " + name);
    return rows;
}

} // namespace modetest
