// The line solver's placement search over a table of positions instead of a hash of them: the
// same walk, the same bytes and the same trial count, for a solver that solves whole boards.
#include <algorithm>

#include "game/model/Board.h"
#include "game/model/HintPointer.h"
#include "game/model/NonoSolver.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {
constexpr int32_t kCanBeEmptyByte = 0;
constexpr int32_t kCanBeGemByte = 1;
} // namespace

void TNonoSolver::SearchWithPositionTable()
{
    if (!m_table)
        m_table = std::make_unique<TPositionTable>();
}

bool TNonoSolver::FitLineByBits(TBoardRow& line)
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
    TPositionTable& table = *m_table;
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
void TNonoSolver::TableLine(TBoardRow& line)
{
    TPositionTable& table = *m_table;
    table.states.clear();
    THintPointer pointer(line.GetHint().get());
    for (;;) {
        const uint32_t index = pointer.GetIndex();
        table.states.push_back({.required = pointer.GetRequired(),
                                .kind = pointer.GetBlockKind(),
                                .onBlock = pointer.IsOnBlock(),
                                .gapFlag = pointer.IsNotMandatory(),
                                .sameBlockNext = false});
        if (!pointer.IsOnBlock())
            break;
        pointer.Advance();
        table.states.back().sameBlockNext = pointer.IsOnBlock() && pointer.GetIndex() == index;
    }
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
    TableSearch(0, 0, gapFlag, line.GetFieldCount());
}

bool TNonoSolver::TableSearch(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end)
{
    TPositionTable& table = *m_table;
    TPositionTable::TEntry& entry = table.entries[cell * table.stride + state * 2 + (gapFlag ? 1 : 0)];
    if (entry.round == table.round) {
        m_assumptions += entry.trials;
        gapFlag = entry.gapFlagAfter;
        return entry.placed;
    }
    const int64_t before = m_assumptions;
    const bool placed = TableStep(cell, state, gapFlag, end);
    entry = {.trials = m_assumptions - before, .round = table.round, .placed = placed, .gapFlagAfter = gapFlag};
    return placed;
}

bool TNonoSolver::TableAdvance(std::size_t cell, std::size_t state, bool gapFlag, std::size_t end)
{
    const TPositionTable::TState& from = m_table->states[state];
    // Past the last block the pointer stays where it is.
    if (!from.onBlock)
        return TableSearch(cell, state, gapFlag, end);
    bool next = from.sameBlockNext ? gapFlag : m_table->states[state + 1].gapFlag;
    return TableSearch(cell, state + 1, next, end);
}

bool TNonoSolver::TableTry(int32_t value, bool advancePointer, std::size_t cell, std::size_t nextCell,
                           std::size_t state, bool& gapFlag, std::size_t end)
{
    ++m_assumptions;
    // An advanced pointer is a copy; one that was not keeps what the search did to its flag.
    const bool placed =
        advancePointer ? TableAdvance(nextCell, state, gapFlag, end) : TableSearch(nextCell, state, gapFlag, end);
    if (placed)
        m_line->GetFieldSlot(cell)->SetSolverMarkByte(1, value == 0 ? kCanBeEmptyByte : kCanBeGemByte);
    return placed;
}

bool TNonoSolver::TableStep(std::size_t cell, std::size_t state, bool& gapFlag, std::size_t end)
{
    const TPositionTable::TState& at = m_table->states[state];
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
        for (std::size_t i = cell; i < end; ++i) {
            const TBoardField& rest = *m_line->GetFieldSlot(i);
            if (rest.CanBeGem() && !rest.CanBeEmpty())
                return false;
        }
        for (std::size_t i = cell; i < end; ++i)
            m_line->GetFieldSlot(i)->SetSolverMarkByte(1, kCanBeEmptyByte);
        return true;
    default:
        return false;
    }
}

} // namespace NoNo
