/*
 * Enumerates the placements of a line's blocks by plain recursion and records for each cell
 * whether an empty or a gem took part in a placement that reached the end. InspectLine turns the
 * clues into blocks, sets a Pointer on the first and lets Search walk the cells from left to
 * right; the search writes only the can-be flags, and InspectLine then fixes the cells with
 * exactly one of them. Place and Try call each other, and the trial count depends on their checks,
 * so a shortcut here changes the reference.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The placement search of the line solver written out literally, trial by trial, as the reference
// that the game's solver (which walks each search position once) must match in every byte it
// sets and in its count of trials. Slow on purpose; used on small and chosen lines only.
namespace literal {

struct Cell
{
    bool canBeEmpty = false;
    bool canBeGem = false;
    bool fixed = false;
    // 1 must be a gem, 0 must be empty, -1 undecided.
    int Knowledge() const { return canBeEmpty && !canBeGem ? 0 : canBeGem && !canBeEmpty ? 1 : -1; }
};

// Block kinds: 0 optional white, 1 black, 2 mandatory white.
struct Block
{
    int kind;
    int length;
};

// Clues {2, 1} become optional white, black 2, mandatory white, black 1, optional white; no clues
// leave a single optional white. A white has length 1 but can cover many cells, because the search
// may stay on it.
inline std::vector<Block> BlocksOf(const std::vector<int>& clues)
{
    std::vector<Block> blocks{{0, 1}};
    for (std::size_t i = 0; i < clues.size(); ++i) {
        if (i > 0)
            blocks.push_back({2, 1});
        blocks.push_back({1, clues[i]});
    }
    if (!clues.empty())
        blocks.push_back({0, 1});
    return blocks;
}

// A position in the block list, copied to save it and assigned back to restore it. The list is
// held by pointer and must outlive it.
struct Pointer
{
    const std::vector<Block>* blocks;
    int remaining;
    std::size_t index = 0;
    bool onBlock = true;
    // False only from entering a mandatory white until its first empty cell is placed; after that
    // the block stretches like an optional one.
    bool notMandatory = true;
    // Gem and mandatory white cells that follow the one the pointer stands on: for clues {2, 1} it
    // is 4 on the leading white, 3 on the first gem and 0 on the last.
    int required = 0;

    explicit Pointer(const std::vector<Block>& b) : blocks(&b), remaining(b.front().length)
    {
        for (const Block& block : b)
            required += block.kind == 1 ? block.length : block.kind == 2 ? 1 : 0;
    }
    int Kind() const { return onBlock ? (*blocks)[index].kind : 999; }
    bool Advance()
    {
        if (!onBlock)
            return false;
        if (--remaining != 0) {
            --required;
            return true;
        }
        ++index;
        if (index < blocks->size() && (*blocks)[index].kind != 0)
            --required;
        if (index >= blocks->size()) {
            notMandatory = true;
            remaining = 0;
            onBlock = false;
            return false;
        }
        notMandatory = (*blocks)[index].kind != 2;
        remaining = (*blocks)[index].length;
        return true;
    }
};

class Search
{
public:
    explicit Search(std::vector<Cell>& cells) : m_cells(cells) {}

    bool Place(Pointer& p, std::size_t cell)
    {
        const std::size_t end = m_cells.size();
        if (p.required > int(end - cell))
            return false;
        if (cell == end)
            return p.onBlock && p.Kind() == 0 && p.required == 0;
        const Cell& here = m_cells[cell];
        if (here.fixed) {
            if (here.Knowledge() == 1) {
                if (p.Kind() == 1) {
                    Pointer saved = p;
                    p.Advance();
                    const bool r = Place(p, cell + 1);
                    p = saved;
                    return r;
                }
                if (!p.onBlock || !p.notMandatory)
                    return false;
                // Moving on from a white to a fixed gem, like every step over a fixed cell,
                // bypasses Try and so counts no trial.
                Pointer saved = p;
                p.Advance();
                const bool r = Place(p, cell);
                p = saved;
                return r;
            }
            if (here.Knowledge() == 0) {
                if (p.Kind() == 1)
                    return false;
                p.notMandatory = true;
                return Place(p, cell + 1);
            }
            return false;
        }
        switch (p.Kind()) {
        case 1:
            return Try(1, true, true, p, cell);
        case 0:
        case 2:
            if (!p.notMandatory) {
                p.notMandatory = true;
                return Try(0, false, true, p, cell);
            } else {
                // Both branches run even when the first succeeds, because each marks the cells
                // that its own placements allow.
                const bool r1 = Try(0, false, true, p, cell);
                const bool r2 = p.required != 0 ? Try(1, true, false, p, cell) : false;
                return r1 || r2;
            }
        case 999:
            for (std::size_t i = cell; i < end; ++i)
                if (m_cells[i].canBeGem && !m_cells[i].canBeEmpty)
                    return false;
            for (std::size_t i = cell; i < end; ++i)
                m_cells[i].canBeEmpty = true;
            return true;
        default:
            return false;
        }
    }

    bool Try(int value, bool advancePointer, bool advanceCell, Pointer& p, std::size_t cell)
    {
        // Leaving a white for a gem takes two trials, one to advance the pointer on the same cell
        // and one to place the gem. A single free cell with clue 1 thus counts three: one for
        // empty, two for the gem.
        ++trials;
        const Pointer saved = p;
        if (advancePointer)
            p.Advance();
        const bool r = Place(p, advanceCell ? cell + 1 : cell);
        if (advancePointer)
            p = saved;
        // Marked on the way back, once the rest of the line has fitted, so a dead end leaves no
        // flag behind.
        if (r)
            (value == 0 ? m_cells[cell].canBeEmpty : m_cells[cell].canBeGem) = true;
        return r;
    }

    int64_t trials = 0;

private:
    std::vector<Cell>& m_cells;
};

// One inspection of the line: clears both-set cells, searches, fixes the cells one value fits.
inline int64_t InspectLine(std::vector<Cell>& cells, const std::vector<int>& clues)
{
    for (Cell& cell : cells)
        if (cell.canBeEmpty && cell.canBeGem)
            cell.canBeEmpty = cell.canBeGem = false;
    const std::vector<Block> blocks = BlocksOf(clues);
    Pointer pointer(blocks);
    Search search(cells);
    search.Place(pointer, 0);
    for (Cell& cell : cells)
        if (cell.canBeEmpty != cell.canBeGem)
            cell.fixed = true;
    return search.trials;
}

} // namespace literal
