#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/play/rules/MoveRecord.h"

namespace NoNo {

class TBoard;
class TBoardField;

// The automatic marks around an uncovered field: the level's trap-autosolve mode queues the fields it
// solves, each due a step after the last, and the clock marks them once they are due. A gem's uncover
// animation reports its end here (the queue listens for it).
class TAutoSolveQueue : public GFX::TTrackableListener
{
public:
    explicit TAutoSolveQueue(TBoard& board) : m_board(board) {}

    // The automatic solving around a field whose uncover ended.
    void OnFieldUncovered(int32_t index);
    // Marks the queued fields whose time has come (strictly before now).
    void ApplyDue(const GFX::TMyTime& now);
    const std::deque<TPendingAutoSolve>& GetPending() const { return m_pending; }
    void Clear() { m_pending.clear(); }

private:
    void SolveAround(TBoardField& field);
    void SolveLine(TBoardField& field, int32_t direction);
    void SolveTrapRun(TBoardField& field, int32_t direction);
    void SolveNeighbour(int32_t direction, TBoardField& field);
    void Queue(const std::shared_ptr<TBoardField>& field, const GFX::TMyTime& due);

    TBoard& m_board;
    std::deque<TPendingAutoSolve> m_pending;
    bool m_solving = false;
};

} // namespace NoNo
