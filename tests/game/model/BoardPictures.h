#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/model/Board.h"

// Boards drawn as rows of text: '#' a gem (state 1), '.' a blank field (state 7).
namespace boardtest {

inline std::unique_ptr<NoNo::TBoard> MakeBoard(const std::vector<std::string>& rows)
{
    auto board = std::make_unique<NoNo::TBoard>();
    const auto height = static_cast<uint32_t>(rows.size());
    const auto width = static_cast<uint32_t>(rows.empty() ? 0 : rows.front().size());
    board->Resize(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            board->GetField(int32_t(x), int32_t(y))
                ->SetState(rows[y][x] == '#' ? NoNo::TFieldState::Red : NoNo::TFieldState::Blank);
    board->RefreshAllLines();
    return board;
}

// The gems of the board as rows of text; broken fields show as 'x'.
inline std::vector<std::string> Picture(const NoNo::TBoard& board)
{
    std::vector<std::string> rows(std::size_t(board.GetHeight()), std::string(std::size_t(board.GetWidth()), '.'));
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            const auto& field = board.GetField(x, y);
            rows[std::size_t(y)][std::size_t(x)] = field->IsBroken() ? 'x' : field->IsGem() ? '#' : '.';
        }
    return rows;
}

// Marks every field of the row picture: 'g' gem mark, 'e' empty mark, '-' none, 'w' warning.
inline void MarkBoard(NoNo::TBoard& board, const std::vector<std::string>& rows)
{
    for (int32_t y = 0; y < board.GetHeight(); ++y)
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            using enum NoNo::TFieldMark;
            board.GetField(x, y)->SetMark(c == 'g' ? Gem : c == 'e' ? Empty : c == 'w' ? Warning : Covered);
        }
}

} // namespace boardtest
