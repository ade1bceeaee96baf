/*
 * Collects completed lines in first-in, first-out order, the row ahead of the column, so one field
 * can add two entries; duplicates are not filtered out here.
 */
#include "game/play/rules/CollapseQueue.h"

#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/LevelSettings.h"

namespace NoNo {

int32_t TCollapseQueue::QueueCompletedLines(const TBoardField* field, int32_t trapAutosolveMode, bool runOver)
{
    if (runOver || !field)
        return 0;
    int32_t queued = 0;
    // With any autosolve mode on, a line is asked for completeness by its gems alone.
    const bool gemsOnly = trapAutosolveMode != taNoAutosolve;
    if (const auto row = field->GetLine(kRowLine); row && row->IsComplete(gemsOnly)) {
        Push(true, field->GetRowIndex());
        ++queued;
    }
    if (const auto column = field->GetLine(kColumnLine); column && column->IsComplete(gemsOnly)) {
        Push(false, field->GetColumnIndex());
        ++queued;
    }
    return queued;
}

TCollapseQueue::TEntry TCollapseQueue::Pop()
{
    const TEntry entry = m_entries.front();
    m_entries.pop_front();
    return entry;
}

} // namespace NoNo
