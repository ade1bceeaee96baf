#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "game/model/BoardField.h"

namespace NoNo {

// One recorded move of the player: the field acted on, the frame time and whether it was right.
struct TMoveRecord
{
    std::shared_ptr<TBoardField> field;
    GFX::TMyTime time;
    bool correct = true;
};

// The moves of a level, read newest first; nothing removes entries during a level. Kept oldest
// first in one block, so that a level can make room for all its moves when it starts: a click then
// neither allocates nor writes to memory the process has not used before.
class TMoveHistory
{
public:
    // Room for this many moves, written once so that the memory is the process's own from now on.
    void Reserve(std::size_t moves)
    {
        if (moves <= m_oldestFirst.capacity())
            return;
        const std::size_t kept = m_oldestFirst.size();
        m_oldestFirst.resize(moves);
        m_oldestFirst.resize(kept);
    }
    // The newest move.
    void push_front(TMoveRecord move) { m_oldestFirst.push_back(std::move(move)); }
    // A move older than every other.
    void push_back(TMoveRecord move) { m_oldestFirst.insert(m_oldestFirst.begin(), std::move(move)); }
    // 0 is the newest move.
    const TMoveRecord& operator[](std::size_t age) const { return m_oldestFirst[m_oldestFirst.size() - 1 - age]; }
    std::size_t size() const { return m_oldestFirst.size(); }
    bool empty() const { return m_oldestFirst.empty(); }
    // How many moves fit without allocating.
    std::size_t capacity() const { return m_oldestFirst.capacity(); }
    // Forgets the moves and keeps the room.
    void clear() { m_oldestFirst.clear(); }

private:
    std::vector<TMoveRecord> m_oldestFirst;
};

// A cursed field that the trap autosolve marks once its time has come.
struct TPendingAutoSolve
{
    GFX::TMyTime due;
    std::shared_ptr<TBoardField> field;
};

} // namespace NoNo
