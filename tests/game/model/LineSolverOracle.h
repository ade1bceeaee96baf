#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An independent line solver by dynamic programming, the reference for the game's solver: it
// shares no code with it. Cells: -1 unknown, 0 empty, 1 gem.
namespace oracle {

using Line = std::vector<int>;
using Clues = std::vector<int>;

// Whether the blocks fit the known cells: reach[i][j] says that the first j blocks fit into the
// first i cells with the next block free to start at cell i.
inline bool Fits(const Line& cells, const Clues& clues)
{
    const std::size_t n = cells.size();
    const std::size_t k = clues.size();
    std::vector<std::vector<char>> reach(n + 2, std::vector<char>(k + 1, 0));
    reach[0][0] = 1;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j <= k; ++j) {
            if (!reach[i][j])
                continue;
            if (cells[i] != 1)
                reach[i + 1][j] = 1;
            if (j == k)
                continue;
            const std::size_t length = std::size_t(clues[j]);
            if (i + length > n)
                continue;
            bool room = true;
            for (std::size_t c = i; c < i + length; ++c)
                room = room && cells[c] != 0;
            if (!room)
                continue;
            if (i + length == n)
                reach[n][j + 1] = 1;
            else if (cells[i + length] != 1)
                reach[i + length + 1][j + 1] = 1;
        }
    return reach[n][k] != 0;
}

inline Clues CluesOf(const Line& solution)
{
    Clues clues;
    int run = 0;
    for (const int cell : solution) {
        if (cell == 1) {
            ++run;
        } else if (run > 0) {
            clues.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        clues.push_back(run);
    return clues;
}

// Fixes what the line alone decides; false when no placement fits.
inline bool SolveLine(Line& cells, const Clues& clues, bool& changed)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] != -1)
            continue;
        Line trial = cells;
        trial[i] = 1;
        const bool gem = Fits(trial, clues);
        trial[i] = 0;
        const bool empty = Fits(trial, clues);
        if (!gem && !empty)
            return false;
        if (gem != empty) {
            cells[i] = gem ? 1 : 0;
            changed = true;
        }
    }
    return true;
}

// The fixpoint of line solving over the board given as its solution (grid[x][y], 1 gem). Returns
// the knowledge grid; solved when no cell is left unknown.
inline std::vector<Line> SolveBoard(const std::vector<Line>& solution, bool& solved)
{
    const std::size_t width = solution.size();
    const std::size_t height = width == 0 ? 0 : solution[0].size();
    std::vector<Line> known(width, Line(height, -1));
    std::vector<Clues> rowClues(height), columnClues(width);
    for (std::size_t x = 0; x < width; ++x)
        columnClues[x] = CluesOf(solution[x]);
    for (std::size_t y = 0; y < height; ++y) {
        Line row(width);
        for (std::size_t x = 0; x < width; ++x)
            row[x] = solution[x][y];
        rowClues[y] = CluesOf(row);
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t x = 0; x < width; ++x)
            SolveLine(known[x], columnClues[x], changed);
        for (std::size_t y = 0; y < height; ++y) {
            Line row(width);
            for (std::size_t x = 0; x < width; ++x)
                row[x] = known[x][y];
            SolveLine(row, rowClues[y], changed);
            for (std::size_t x = 0; x < width; ++x)
                known[x][y] = row[x];
        }
    }
    solved = true;
    for (const Line& column : known)
        for (const int cell : column)
            solved = solved && cell != -1;
    return known;
}

} // namespace oracle
