#pragma once

#include <cstdint>
#include <deque>

namespace NoNo {

class TBoardField;

// The lines of a collapse board that are complete and wait to collapse, oldest first.
class TCollapseQueue
{
public:
    struct TEntry
    {
        bool horizontal = false;
        int32_t index = 0;
        friend bool operator==(const TEntry&, const TEntry&) = default;
    };

    // Queues the field's row, then its column, when complete (told whether the level's trap
    // autosolve mode is on). Nothing once the run is over. Returns how many lines were queued.
    int32_t QueueCompletedLines(const TBoardField* field, int32_t trapAutosolveMode, bool runOver);
    void Push(bool horizontal, int32_t index) { m_entries.push_back({horizontal, index}); }
    bool IsEmpty() const { return m_entries.empty(); }
    // The oldest entry; the queue must not be empty.
    TEntry Pop();
    const std::deque<TEntry>& GetEntries() const { return m_entries; }

private:
    std::deque<TEntry> m_entries;
};

} // namespace NoNo
