#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NoNo {

// What the line solver's placement search found below one position of a line: whether the rest of
// the line can be placed from there, how many trial placements the full enumeration counts below it,
// and the pointer's gap flag as the search left it.
struct TVisitedPosition
{
    int64_t trials = 0;
    bool placed = false;
    bool gapMayEndAfter = false;
};

// The positions the placement search has walked in the line it inspects, by their 64-bit key. An
// open table in one block of memory: forgetting the line is a counter step, so a table kept from
// line to line (and from click to click) allocates nothing once it is large enough, and the search
// never touches memory the process has not used before.
class TPlacementMemo
{
public:
    TPlacementMemo() = default;

    // Makes room for at least this many positions and writes the whole table once.
    void Reserve(std::size_t positions);
    // Forgets every position; the table keeps its size.
    void Clear();
    // The position's entry, or null when the search has not been there since the last Clear.
    const TVisitedPosition* Find(uint64_t key) const;
    // Records a position; one already recorded keeps its first entry.
    void Insert(uint64_t key, const TVisitedPosition& position);
    std::size_t GetSize() const { return m_size; }
    std::size_t GetCapacity() const { return m_slots.size(); }

private:
    struct TSlot
    {
        uint64_t key = 0;
        // The Clear count the slot was written in; any other value means empty.
        uint32_t round = 0;
        TVisitedPosition position;
    };

    std::size_t SlotOf(uint64_t key) const;
    void Grow(std::size_t slots);

    std::vector<TSlot> m_slots;
    std::size_t m_size = 0;
    // Starts at 1 so that a fresh slot (round 0) is empty.
    uint32_t m_round = 1;
};

} // namespace NoNo
