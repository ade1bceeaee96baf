// The line solver's placement search over a table of positions instead of a hash of them: the
// same walk, the same bytes and the same trial count, for a solver that solves whole boards.
#include "game/model/TablePlacementSearch.h"

#include <algorithm>

#include "game/model/Board.h"
#include "game/model/HintPointer.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {
constexpr int32_t kCanBeEmptyByte = 0;
constexpr int32_t kCanBeGemByte = 1;
} // namespace

bool RestCanBeEmpty(TBoardRow& line, std::size_t cell, std::size_t end)
{
    for (std::size_t i = cell; i < end; ++i) {
        const TBoardField& rest = *line.GetFieldSlot(i);
        if (rest.CanBeGem() && !rest.CanBeEmpty())
            return false;
    }
    for (std::size_t i = cell; i < end; ++i)
        line.GetFieldSlot(i)->SetSolverMarkByte(1, kCanBeEmptyByte);
    return true;
}

bool TTablePlacementSearch::FitLineByBits(TBoardRow& line)
{
    const std::size_t n = line.GetFieldCount();
    if (n == 0 || n > TLineFitBits::kMaxCells)
        return false;
    uint64_t notGem = 0;
    uint64_t notEmpty = 0;
    for (std::size_t c = 0; c < n; ++c) {
        const TBoardField& field = *line.GetFieldSlot(c);
        const int32_t known = field.GetSolverState();
        // A fixed field that is undecided, or a free one with a byte, is not what a solve leaves.
        if (field.IsFixed() ? known < 0 : field.CanBeEmpty() || field.CanBeGem())
            return false;
        notGem |= uint64_t(!field.IsFixed() || known != 1) << c;
        notEmpty |= uint64_t(!field.IsFixed() || known != 0) << c;
    }
    TPositionTable& table = m_table;
    table.blocks.clear();
    for (const THintBlockBase& block : line.GetHint()->GetBlocks())
        if (block.GetKind() == kBlockBlack)
            table.blocks.push_back(block.GetLength());
    uint64_t canBeEmpty = 0;
    uint64_t canBeGem = 0;
    table.bits.Fit(notGem, notEmpty, table.blocks, n, canBeEmpty, canBeGem);
    for (std::size_t c = 0; c < n; ++c) {
        TBoardField& field = *line.GetFieldSlot(c);
        if (field.IsFixed())
            continue;
        if (((canBeEmpty >> c) & 1) != 0)
            field.SetSolverMarkByte(1, kCanBeEmptyByte);
        if (((canBeGem >> c) & 1) != 0)
            field.SetSolverMarkByte(1, kCanBeGemByte);
    }
    return true;
}

// Every state the hint's pointer passes through, in order: a pointer is the index of its state
// and its gap flag, the only part of it that the search changes without advancing.
void TTablePlacementSearch::BuildPointerStates(TBoardRow& line)
{
    TPositionTable& table = m_table;
    table.states.clear();
    THintPointer pointer(line.GetHint().get());
    std::size_t cells = 0;
    for (;;) {
        const uint32_t index = pointer.GetIndex();
        table.states.push_back({.required = pointer.GetRequired(),
                                .kind = pointer.GetBlockKind(),
                                .onBlock = pointer.IsOnBlock(),
                                .gapFlag = pointer.IsNotMandatory(),
                                .sameBlockNext = false,
                                .firstCell = cells});
        if (!pointer.IsOnBlock())
            break;
        // Every step through a gem block takes a cell; a gap may be left without one.
        cells += pointer.GetBlockKind() == kBlockBlack ? 1 : 0;
        pointer.Advance();
        table.states.back().sameBlockNext = pointer.IsOnBlock() && pointer.GetIndex() == index;
    }
}

int64_t TTablePlacementSearch::SearchLine(TBoardRow& line)
{
    TPositionTable& table = m_table;
    BuildPointerStates(line);
    table.stride = table.states.size() * 2;
    const std::size_t positions = (line.GetFieldCount() + 1) * table.stride;
    if (table.entries.size() < positions)
        table.entries.resize(positions);
    if (++table.round == 0) {
        std::fill(table.entries.begin(), table.entries.end(), TPositionTable::TEntry{});
        table.round = 1;
    }
    m_line = &line;
    bool gapFlag = table.states.front().gapFlag;
    // A line without any placement that fits simply gains no bytes.
    m_trials = 0;
    TableSearch(0, 0, gapFlag, line.GetFieldCount());
    return m_trials;
}

bool TTablePlacementSearch::TableSearch(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end)
{
    TPositionTable& table = m_table;
    TPositionTable::TEntry& entry = table.entries[cell * table.stride + state * 2 + (gapFlag ? 1 : 0)];
    if (entry.round == table.round) {
        m_trials += entry.trials;
        gapFlag = entry.gapFlagAfter;
        return entry.placed;
    }
    const int64_t before = m_trials;
    const bool placed = TableStep(cell, state, gapFlag, end);
    entry = {.trials = m_trials - before, .round = table.round, .placed = placed, .gapFlagAfter = gapFlag};
    return placed;
}

bool TTablePlacementSearch::TableAdvance(std::size_t cell, std::size_t state, bool gapFlag, std::size_t end)
{
    const TPositionTable::TState& from = m_table.states[state];
    // Past the last block the pointer stays where it is.
    if (!from.onBlock)
        return TableSearch(cell, state, gapFlag, end);
    bool next = from.sameBlockNext ? gapFlag : m_table.states[state + 1].gapFlag;
    return TableSearch(cell, state + 1, next, end);
}

bool TTablePlacementSearch::TableTry(int32_t value, bool advancePointer, std::size_t cell, std::size_t nextCell,
                                     std::size_t state, bool& gapFlag, std::size_t end)
{
    ++m_trials;
    // An advanced pointer is a copy; one that was not keeps what the search did to its flag.
    const bool placed =
        advancePointer ? TableAdvance(nextCell, state, gapFlag, end) : TableSearch(nextCell, state, gapFlag, end);
    if (placed)
        m_line->GetFieldSlot(cell)->SetSolverMarkByte(1, value == 0 ? kCanBeEmptyByte : kCanBeGemByte);
    return placed;
}

bool TTablePlacementSearch::TableStep(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end)
{
    const TPositionTable::TState& at = m_table.states[state];
    if (at.required > static_cast<int32_t>(end - cell))
        return false;
    if (cell == end)
        return at.onBlock && at.kind == kBlockWhiteOptional && at.required == 0;

    TBoardField& field = *m_line->GetFieldSlot(cell);
    if (field.IsFixed()) {
        switch (field.GetSolverState()) {
        case 1:
            if (at.kind != kBlockBlack && (!at.onBlock || !gapFlag))
                return false;
            return TableAdvance(at.kind == kBlockBlack ? cell + 1 : cell, state, gapFlag, end);
        case 0:
            if (at.kind == kBlockBlack)
                return false;
            gapFlag = true;
            return TableSearch(cell + 1, state, gapFlag, end);
        default:
            return false;
        }
    }

    switch (at.kind) {
    case kBlockBlack:
        return TableTry(1, true, cell, cell + 1, state, gapFlag, end);
    case kBlockWhiteOptional:
    case kBlockWhiteMandatory: {
        if (!gapFlag) {
            gapFlag = true;
            return TableTry(0, false, cell, cell + 1, state, gapFlag, end);
        }
        const bool empty = TableTry(0, false, cell, cell + 1, state, gapFlag, end);
        const bool gem = at.required != 0 ? TableTry(1, true, cell, cell, state, gapFlag, end) : false;
        return empty || gem;
    }
    case THintPointer::kPastLastBlock:
        return RestCanBeEmpty(*m_line, cell, end);
    default:
        return false;
    }
}

void TTablePlacementSearch::ReadKnownCells(TBoardRow& line)
{
    TPositionTable& table = m_table;
    table.known.resize(line.GetFieldCount());
    for (std::size_t c = 0; c < table.known.size(); ++c) {
        const TBoardField& field = *line.GetFieldSlot(c);
        table.known[c] = field.IsFixed() ? static_cast<int8_t>(field.GetSolverState()) : TPositionTable::kFree;
    }
}

int64_t TTablePlacementSearch::CountTrials(TBoardRow& line)
{
    TPositionTable& table = m_table;
    BuildPointerStates(line);
    const std::size_t n = line.GetFieldCount();
    const std::size_t stateCount = table.states.size();
    ReadKnownCells(line);
    table.counts.resize((n + 1) * stateCount * 2);
    auto at = [&](std::size_t cell, std::size_t state, bool gapFlag) -> TPositionTable::TCount& {
        return table.counts[(cell * stateCount + state) * 2 + (gapFlag ? 1 : 0)];
    };
    // A position whose blocks no longer fit into the cells left ends the walk there at once.
    auto outcome = [&](std::size_t cell, std::size_t state, bool gapFlag) {
        if (table.states[state].required > static_cast<int32_t>(n - cell))
            return TPositionTable::TCount{.trials = 0, .placed = false, .gapFlagAfter = gapFlag};
        return at(cell, state, gapFlag);
    };
    // The state and gap flag after advancing (past the last block the pointer stays put).
    auto next = [&](std::size_t state, bool gapFlag, std::size_t& nextState) {
        const TPositionTable::TState& from = table.states[state];
        if (!from.onBlock) {
            nextState = state;
            return gapFlag;
        }
        nextState = state + 1;
        return from.sameBlockNext ? gapFlag : table.states[state + 1].gapFlag;
    };
    // The walk's outcome at every position, from the line's end back to its start: a position
    // leads only to later cells, or to the same cell with the pointer further on.
    for (std::size_t c = n + 1; c-- > 0;) {
        for (std::size_t s = stateCount; s-- > 0;) {
            const TPositionTable::TState& st = table.states[s];
            // The walk reaches no state before its first cell, and an unset gap flag only at the
            // start of a mandatory gap; what it does not reach, nothing it reaches looks at.
            if (c < st.firstCell || st.required > static_cast<int32_t>(n - c))
                continue;
            for (const bool f : {false, true}) {
                if (!f && st.kind != kBlockWhiteMandatory)
                    continue;
                TPositionTable::TCount& out = at(c, s, f);
                out = {.trials = 0, .placed = false, .gapFlagAfter = f};
                if (c == n) {
                    out.placed = st.onBlock && st.kind == kBlockWhiteOptional && st.required == 0;
                    continue;
                }
                std::size_t s2 = s;
                if (table.known[c] != TPositionTable::kFree) {
                    if (table.known[c] == 1 && (st.kind == kBlockBlack || (st.onBlock && f))) {
                        const bool f2 = next(s, f, s2);
                        const TPositionTable::TCount r = outcome(st.kind == kBlockBlack ? c + 1 : c, s2, f2);
                        out.trials = r.trials;
                        out.placed = r.placed;
                    } else if (table.known[c] == 0 && st.kind != kBlockBlack) {
                        out = outcome(c + 1, s, true);
                    }
                    continue;
                }
                if (st.kind == kBlockBlack) {
                    const bool f2 = next(s, f, s2);
                    const TPositionTable::TCount r = outcome(c + 1, s2, f2);
                    out.trials = 1 + r.trials;
                    out.placed = r.placed;
                } else if (st.kind == kBlockWhiteOptional || st.kind == kBlockWhiteMandatory) {
                    const TPositionTable::TCount empty = outcome(c + 1, s, true);
                    out = {.trials = 1 + empty.trials, .placed = empty.placed, .gapFlagAfter = empty.gapFlagAfter};
                    if (f && st.required != 0) {
                        const bool f2 = next(s, out.gapFlagAfter, s2);
                        const TPositionTable::TCount gem = outcome(c, s2, f2);
                        out.trials += 1 + gem.trials;
                        out.placed = out.placed || gem.placed;
                    }
                }
                // Past the last block the walk never meets a free cell: it gets there only on a
                // fixed gem, which ends it.
            }
        }
    }
    return outcome(0, 0, table.states.front().gapFlag).trials;
}

} // namespace NoNo
