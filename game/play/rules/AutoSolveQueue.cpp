/*
 * Turns the end of one field's uncover into a timed series of automatic marks on its neighbours.
 * OnFieldUncovered picks the strategy from the level's TrapAutosolveMode, and the strategies only
 * queue fields with a due time. The marks themselves are set later by ApplyDue, which has to be
 * called repeatedly with the current time.
 */
#include "game/play/rules/AutoSolveQueue.h"

#include "game/model/Board.h"

namespace NoNo {

namespace {

constexpr int32_t kAutoSolveStepMs = 250;

} // namespace

void TAutoSolveQueue::OnFieldUncovered(int32_t index)
{
    // m_solving is true only while SolveAround runs, so a report arriving from inside that pass is
    // dropped instead of starting a second one.
    if (m_board.GetLineCount(true) == 0 || m_board.GetLineCount(false) == 0 || m_solving)
        return;
    if (index < 0 || index >= m_board.GetCellCount())
        return;
    SolveAround(*m_board.GetFieldByIndex(index));
}

void TAutoSolveQueue::SolveAround(TBoardField& field)
{
    m_solving = true;
    switch (m_board.GetSettings().TrapAutosolveMode) {
    case taAutosolveFinishedRows:
        // Both halves of a finished line start their own timing at the present moment, so the
        // marks spread outwards from the field on both sides at once.
        if (const auto column = field.GetLine(0); column && column->IsComplete(true)) {
            SolveLine(field, kDirectionUp);
            SolveLine(field, kDirectionDown);
        }
        if (const auto row = field.GetLine(1); row && row->IsComplete(true)) {
            SolveLine(field, kDirectionLeft);
            SolveLine(field, kDirectionRight);
        }
        break;
    case taAutosolveSurroundedBlocks:
        for (int32_t direction : {kDirectionUp, kDirectionDown, kDirectionLeft, kDirectionRight})
            SolveTrapRun(field, direction);
        break;
    case taAutoSolveNextField:
        for (int32_t direction : {kDirectionUp, kDirectionDown, kDirectionLeft, kDirectionRight})
            SolveNeighbour(direction, field);
        break;
    default:
        break;
    }
    m_solving = false;
}

void TAutoSolveQueue::SolveLine(TBoardField& field, int32_t direction)
{
    GFX::TMyTime due = GFX::TMyTime::Now();
    bool first = true;
    for (auto next = field.GetNeighbour(direction); next; next = next->GetNeighbour(direction)) {
        // Fields already marked are stepped over and cost no time: covered, marked, covered gives
        // due times of 0 and 250 ms after the start.
        if (next->GetMark() != TFieldMark::Covered)
            continue;
        if (!first)
            due = GFX::TMyTime::PlusMilliseconds(due, kAutoSolveStepMs);
        first = false;
        Queue(next, due);
    }
}

void TAutoSolveQueue::SolveTrapRun(TBoardField& field, int32_t direction)
{
    GFX::TMyTime due = GFX::TMyTime::Now();
    // Unlike SolveLine, the run ends at the first gem or already marked field. Three covered traps
    // before a gem fall due after 0, 250 and 500 ms, and nothing beyond the gem is queued.
    for (auto next = field.GetNeighbour(direction); next && next->GetMark() == TFieldMark::Covered && !next->IsGem();
         next = next->GetNeighbour(direction)) {
        Queue(next, due);
        due = GFX::TMyTime::PlusMilliseconds(due, kAutoSolveStepMs);
    }
}

void TAutoSolveQueue::SolveNeighbour(int32_t direction, TBoardField& field)
{
    const auto next = field.GetNeighbour(direction);
    if (next && next->GetMark() == TFieldMark::Covered && !next->IsGem())
        Queue(next, GFX::TMyTime::Now());
}

void TAutoSolveQueue::Queue(const std::shared_ptr<TBoardField>& field, const GFX::TMyTime& due)
{
    m_pending.push_back({due, field});
    field->SetAutoSolvePending();
}

void TAutoSolveQueue::ApplyDue(const GFX::TMyTime& now)
{
    // Due times are not sorted across the queue, because each direction starts again from its own
    // present moment; the whole queue is therefore scanned rather than stopping at the first entry
    // that is not due.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->due < now) {
            it->field->SetMark(it->field->IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace NoNo
