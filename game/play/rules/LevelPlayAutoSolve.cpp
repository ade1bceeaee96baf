// The automatic marks around an uncovered field: the level's trap-autosolve mode queues the fields it
// solves, each due a step after the last, and the clock marks them once they are due.
#include <memory>

#include "game/play/rules/LevelPlay.h"

namespace NoNo {

namespace {

// Milliseconds between two marks of one run: the first is due at once, the second after 250, the
// third after 500.
constexpr int32_t kAutoSolveStepMs = 250;

} // namespace

void TLevelPlay::OnFieldUncovered(int32_t index)
{
    // Uncover reports that arrive while fields are being queued are dropped here, so one pass
    // cannot start another inside itself.
    if (m_board->GetLineCount(true) == 0 || m_board->GetLineCount(false) == 0 || m_autoSolving)
        return;
    if (index < 0 || index >= m_board->GetCellCount())
        return;
    AutoSolveAround(*m_board->GetFieldByIndex(index));
}

void TLevelPlay::AutoSolveAround(TBoardField& field)
{
    m_autoSolving = true;
    switch (m_board->GetSettings().TrapAutosolveMode) {
    case taAutosolveFinishedRows:
        if (const auto column = field.GetLine(0); column && column->IsComplete(true)) {
            AutoSolveLine(field, kDirectionUp);
            AutoSolveLine(field, kDirectionDown);
        }
        if (const auto row = field.GetLine(1); row && row->IsComplete(true)) {
            AutoSolveLine(field, kDirectionLeft);
            AutoSolveLine(field, kDirectionRight);
        }
        break;
    case taAutosolveSurroundedBlocks:
        for (int32_t direction : {kDirectionUp, kDirectionDown, kDirectionLeft, kDirectionRight})
            AutoSolveTrapRun(field, direction);
        break;
    case taAutoSolveNextField:
        for (int32_t direction : {kDirectionUp, kDirectionDown, kDirectionLeft, kDirectionRight})
            AutoSolveNeighbour(direction, field);
        break;
    default:
        break;
    }
    m_autoSolving = false;
}

void TLevelPlay::AutoSolveLine(TBoardField& field, int32_t direction)
{
    // Each direction starts its own count from now, so the marks run outwards on both sides of the
    // field at the same time.
    GFX::TMyTime due = GFX::TMyTime::Now();
    bool first = true;
    for (auto next = field.GetNeighbour(direction); next; next = next->GetNeighbour(direction)) {
        // A field that already has a mark, a warning included, is passed over without using up a
        // step. With a marked field between two open ones, the open ones are due at 0 and 250 ms.
        if (next->GetMark() != kMarkNone)
            continue;
        if (!first)
            due = GFX::TMyTime::PlusMilliseconds(due, kAutoSolveStepMs);
        first = false;
        QueueAutoSolve(next, due);
    }
}

void TLevelPlay::AutoSolveTrapRun(TBoardField& field, int32_t direction)
{
    GFX::TMyTime due = GFX::TMyTime::Now();
    // Unlike AutoSolveLine, the walk ends at the first gem, marked field or board edge. Two open
    // traps followed by a gem give two entries, due at 0 and 250 ms.
    for (auto next = field.GetNeighbour(direction); next && next->GetMark() == kMarkNone && !next->IsGem();
         next = next->GetNeighbour(direction)) {
        QueueAutoSolve(next, due);
        due = GFX::TMyTime::PlusMilliseconds(due, kAutoSolveStepMs);
    }
}

void TLevelPlay::AutoSolveNeighbour(int32_t direction, TBoardField& field)
{
    // The neighbour is null at the edge of the board. A gem is left alone, so this mode gives
    // nothing away about it.
    const auto next = field.GetNeighbour(direction);
    if (next && next->GetMark() == kMarkNone && !next->IsGem())
        QueueAutoSolve(next, GFX::TMyTime::Now());
}

void TLevelPlay::QueueAutoSolve(const std::shared_ptr<TBoardField>& field, const GFX::TMyTime& due)
{
    // The queue shares ownership of the field until its mark is set.
    m_pendingAutoSolves.push_back({due, field});
    field->SetAutoSolvePending();
}

void TLevelPlay::ApplyDueAutoSolves(const GFX::TMyTime& now)
{
    // The runs of several directions lie one behind the other, so due times do not rise through
    // the queue. The scan must go over the whole queue and not stop at the first entry that is not
    // yet due.
    for (auto it = m_pendingAutoSolves.begin(); it != m_pendingAutoSolves.end();) {
        // An entry due exactly now waits for a later call.
        if (it->due < now) {
            it->field->SetMark(it->field->IsGem() ? kMarkGem : kMarkEmpty);
            it = m_pendingAutoSolves.erase(it);
        } else {
            ++it;
        }
    }
    // Only a running level turns into a solved one; a level already lost stays lost even if the
    // last queued mark completes the board.
    if (m_end == TLevelEnd::Running && m_board->IsSolved())
        m_end = TLevelEnd::Solved;
}

} // namespace NoNo
