/*
 * Deduces which fields of a board are gem or empty from the hints of its lines. For one line,
 * PlaceBlocks, SearchFrom and TryPlacement call each other to try the ways the hint's blocks can
 * lie, and note on the fields whether they can be empty and whether they can be a gem. InspectLine
 * then fixes the fields with just one possibility, and Solve repeats this line by line until none
 * is left to inspect. With a position table, PlaceLine hands the search to that instead.
 */
#include "game/model/NonoSolver.h"

#include <algorithm>

#include "game/model/Board.h"
#include "game/model/HintPointer.h"
#include "game/model/RowHint.h"
#include "game/model/TablePlacementSearch.h"

namespace NoNo {

namespace {
// Both set means undecided, and neither means that no placement has marked the field; only a
// difference decides it.
bool HasExactlyOneByte(const TBoardField& field)
{
    return field.CanBeEmpty() != field.CanBeGem();
}

// Takes the answer from the field's real content, not from deduction, so it is used for marked
// fields and for lines whose hint leaves no choice.
void FixWithTrueContent(TBoardField& field)
{
    field.SetSolverState(field.IsGem() ? 1 : 0);
    field.SetFixed(1);
}

// Search indices: can-be-empty 0, can-be-gem 1, fixed 2.
constexpr int32_t kCanBeEmptyByte = 0;
constexpr int32_t kCanBeGemByte = 1;
constexpr int32_t kFixedByte = 2;
} // namespace

// Assumes one value for a cell and searches on from there. The can-be mark is set only if the rest
// of the line fits, so successive trials add up the possibilities. An advanced pointer is put
// back, so the caller can try the other value from the same state.
bool TNonoSolver::TryPlacement(int32_t value, bool advancePointer, bool advanceCell, THintPointer& pointer,
                               std::size_t cell, std::size_t end)
{
    ++m_assumptions;
    const THintPointer saved = pointer;
    if (advancePointer)
        pointer.Advance();
    const bool placed = PlaceBlocks(pointer, advanceCell ? cell + 1 : cell, end);
    // A pointer that was not advanced keeps what the search did to it.
    if (advancePointer)
        pointer = saved;
    if (placed)
        m_line->GetFieldSlot(cell)->SetSolverMarkByte(1, value == 0 ? kCanBeEmptyByte : kCanBeGemByte);
    return placed;
}

// Looks the position up in the memo before searching it. For cell 3, block 1, 2 remaining and the
// flag set, the key holds 3 and 1 in its two upper 16-bit parts and 2 × 2 + 1 = 5 below. The parts
// stay apart while cell and block index are under 65536 and the remaining count is not negative.
bool TNonoSolver::PlaceBlocks(THintPointer& pointer, std::size_t cell, std::size_t end)
{
    // Below a position the search sets the pointer's gap flag at most from 0 to 1 and leaves
    // everything else as it found it, so (cell, block, remaining, flag) is the whole position.
    const uint64_t key = (uint64_t(cell) << 48) | (uint64_t(pointer.GetIndex()) << 32) |
                         (uint64_t(uint32_t(pointer.GetRemaining())) << 1) | (pointer.IsNotMandatory() ? 1u : 0u);
    if (const TVisitedPosition* visited = Memo().Find(key)) {
        // The stored trials are added again, so the count is the same as if the position had been
        // searched anew. The marks need no repeating, as the first visit set them.
        m_assumptions += visited->trials;
        pointer.SetNotMandatory(visited->gapMayEndAfter);
        return visited->placed;
    }
    const int64_t before = m_assumptions;
    const bool placed = SearchFrom(pointer, cell, end);
    Memo().Insert(key, TVisitedPosition{.trials = m_assumptions - before,
                                        .placed = placed,
                                        .gapMayEndAfter = pointer.IsNotMandatory()});
    return placed;
}

bool TNonoSolver::SearchFrom(THintPointer& pointer, std::size_t cell, std::size_t end)
{
    // Ends a hopeless branch early: with 5 cells still required and 4 left, nothing can fit.
    if (pointer.GetRequired() > static_cast<int32_t>(end - cell))
        return false;
    if (cell == end)
        return pointer.IsOnBlock() && pointer.GetBlockKind() == kBlockWhiteOptional && pointer.GetRequired() == 0;

    TBoardField& field = *m_line->GetFieldSlot(cell);
    const int32_t kind = pointer.GetBlockKind();
    if (field.IsFixed()) {
        switch (field.GetSolverState()) {
        case 1: {
            // A gem met within a gap is allowed only once the gap flag is set. The pointer then
            // moves to the next block and the same cell is looked at again; only a black block
            // uses the cell up.
            if (kind != kBlockBlack && (!pointer.IsOnBlock() || !pointer.IsNotMandatory()))
                return false;
            const THintPointer saved = pointer;
            pointer.Advance();
            const bool placed = PlaceBlocks(pointer, kind == kBlockBlack ? cell + 1 : cell, end);
            pointer = saved;
            return placed;
        }
        case 0:
            if (kind == kBlockBlack)
                return false;
            pointer.SetNotMandatory(true);
            return PlaceBlocks(pointer, cell + 1, end);
        default:
            return false;
        }
    }

    switch (kind) {
    case kBlockBlack:
        return TryPlacement(1, true, true, pointer, cell, end);
    case kBlockWhiteOptional:
    case kBlockWhiteMandatory: {
        if (!pointer.IsNotMandatory()) {
            pointer.SetNotMandatory(true);
            return TryPlacement(0, false, true, pointer, cell, end);
        }
        // Both values are tried before the results are joined. Joining the calls directly with ||
        // would skip the gem trial after a fitting empty one, and the field could then look
        // certain to be empty.
        const bool empty = TryPlacement(0, false, true, pointer, cell, end);
        const bool gem = pointer.GetRequired() != 0 ? TryPlacement(1, true, false, pointer, cell, end) : false;
        return empty || gem;
    }
    case THintPointer::kPastLastBlock:
        return RestCanBeEmpty(*m_line, cell, end);
    default:
        return false;
    }
}

void TNonoSolver::PlaceLine(TBoardRow& line)
{
    m_line = &line;
    for (const std::shared_ptr<TBoardField>& field : line.GetFields())
        field->ClearSolverConflict();
    if (m_table) {
        // The bits give the knowledge the walk would leave, and the trials it would count are
        // worked out apart, until the count stands at its ceiling where more change no figure.
        if (!m_table->FitLineByBits(line))
            m_assumptions += m_table->SearchLine(line);
        else if (m_assumptions < std::numeric_limits<int32_t>::max())
            m_assumptions += m_table->CountTrials(line);
        return;
    }
    // Remembered positions hold only for one line and its present fixed cells.
    Memo().Clear();
    const std::shared_ptr<THintPointer> pointer = line.GetHint()->CreatePointer();
    // A line without any placement that fits simply gains no bytes.
    PlaceBlocks(*pointer, 0, line.GetFieldCount());
}

void TNonoSolver::InspectLine(TBoardRow& line)
{
    ++m_linesInspected;
    PlaceLine(line);
    for (const std::shared_ptr<TBoardField>& field : line.GetFields())
        if (HasExactlyOneByte(*field) && !field->IsFixed())
            field->SetFixed(1);
    // A count of 0 takes the line out of Solve's choice until the count rises again.
    line.ResetDecidedCount();
}

void TNonoSolver::ResetFieldMarks(TBoardField& field)
{
    if (field.GetMark() != TFieldMark::Covered) {
        FixWithTrueContent(field);
        return;
    }
    field.SetSolverMarkByte(0, kFixedByte);
    field.SetSolverMarkByte(0, kCanBeEmptyByte);
    field.SetSolverMarkByte(0, kCanBeGemByte);
}

void TNonoSolver::ClearFieldMarks(TBoardField& field)
{
    field.SetSolverMarkByte(0, kFixedByte);
    field.SetSolverMarkByte(0, kCanBeEmptyByte);
    field.SetSolverMarkByte(0, kCanBeGemByte);
}

bool TNonoSolver::Solve(const TSolveOptions& options)
{
    const bool seedFromMarks = options.seedFromMarks;
    m_assumptions = 0;
    m_linesInspected = 0;
    m_board->ForEachField([this, seedFromMarks](const std::shared_ptr<TBoardField>& field) {
        if (seedFromMarks)
            ResetFieldMarks(*field);
        else
            ClearFieldMarks(*field);
    });

    // Lines without gems and full lines need no search.
    auto settleTrivialLine = [](TBoardRow& line) {
        line.ResetDecidedCount();
        const TRowHint& hint = *line.GetHint();
        // One block is just a gap, so the line has no gems. With three blocks the middle one is
        // the gems: on a line of 5 fields, a length of 5 fills it.
        const bool empty = hint.GetBlockCount() == 1;
        const bool full =
            hint.GetBlockCount() == 3 && hint.GetBlock(1)->GetLength() == static_cast<int32_t>(line.GetFieldCount());
        if (empty || full) {
            for (const std::shared_ptr<TBoardField>& field : line.GetFields())
                FixWithTrueContent(*field);
        } else {
            line.RaiseDecidedCount();
        }
    };
    for (const std::shared_ptr<TBoardRow>& line : m_board->GetRowLines())
        settleTrivialLine(*line);
    for (const std::shared_ptr<TBoardRow>& line : m_board->GetColumnLines())
        settleTrivialLine(*line);

    for (;;) {
        TBoardRow* chosen = nullptr;
        float chosenScore = 0.0f;
        auto consider = [&](const std::shared_ptr<TBoardRow>& line) {
            if (line->GetDecidedCount() == 0)
                return;
            const auto score = static_cast<float>(line->GetSolverScore(options.weighFixedCells));
            // The lowest score wins, and on a tie the line seen first, so a column goes before a
            // row with the same score.
            if (chosen == nullptr || score < chosenScore) {
                chosen = line.get();
                chosenScore = score;
            }
        };
        for (const std::shared_ptr<TBoardRow>& line : m_board->GetColumnLines())
            consider(line);
        for (const std::shared_ptr<TBoardRow>& line : m_board->GetRowLines())
            consider(line);
        if (chosen == nullptr)
            break;
        InspectLine(*chosen);
        // The early return of true means that the line just inspected has no covered field, not
        // that the board is solved; m_solved is not set on this way.
        if (options.stopAtFullyMarkedLine) {
            bool allMarked = true;
            for (const std::shared_ptr<TBoardField>& field : chosen->GetFields())
                allMarked = allMarked && field->GetMark() != TFieldMark::Covered;
            if (allMarked)
                return true;
        }
        chosen->ResetDecidedCount();
    }
    bool solved = true;
    m_board->ForEachField(
        [&solved](const std::shared_ptr<TBoardField>& field) { solved = solved && field->IsFixed(); });
    m_solved = solved ? 1 : 0;
    return solved;
}

std::shared_ptr<TBoardField> TNonoSolver::FindDeducibleField(TBoardField& field, int32_t lineKind, bool gemsOnly)
{
    const std::shared_ptr<TBoardRow> line = field.GetLine(lineKind);
    if (!line)
        return nullptr;
    PlaceLine(*line);
    std::shared_ptr<TBoardField> found;
    // The loop runs on after a hit, so the last matching field of the line is returned.
    for (const std::shared_ptr<TBoardField>& candidate : line->GetFields()) {
        if (candidate->GetMark() != TFieldMark::Covered || !HasExactlyOneByte(*candidate))
            continue;
        if (gemsOnly && !candidate->IsGem())
            continue;
        found = candidate;
    }
    return found;
}

void TNonoSolver::SeedLine(TBoardRow& line)
{
    for (const std::shared_ptr<TBoardField>& field : line.GetFields())
        if (field->GetMark() != TFieldMark::Covered)
            FixWithTrueContent(*field);
}

bool TNonoSolver::InspectFieldLines(TBoardField& field)
{
    for (const int32_t which : {1, 0}) {
        const std::shared_ptr<TBoardRow> line = field.GetLine(which);
        if (!line)
            continue;
        // A covered field is released, and a single possibility on it is wiped, so that the search
        // has to find it again from this line. A marked field that is still undecided is fixed
        // with its true content.
        for (const std::shared_ptr<TBoardField>& member : line->GetFields()) {
            if (member->GetMark() == TFieldMark::Covered) {
                member->SetSolverMarkByte(0, kFixedByte);
                if (member->CanBeEmpty() && !member->CanBeGem())
                    member->SetSolverMarkByte(0, kCanBeEmptyByte);
                else if (member->CanBeGem() && !member->CanBeEmpty())
                    member->SetSolverMarkByte(0, kCanBeGemByte);
            } else if (member->CanBeEmpty() == member->CanBeGem()) {
                FixWithTrueContent(*member);
            }
        }
        InspectLine(*line);
        if (HasExactlyOneByte(field))
            return true;
    }
    return false;
}

void TNonoSolver::SearchWithPositionTable()
{
    // A table already made is kept; from then on PlaceLine uses it instead of the memo search.
    if (!m_table)
        m_table = std::make_unique<TTablePlacementSearch>();
}

int32_t TNonoSolver::GetAssumptions() const
{
    // A count above 2147483647 is reported as that number instead of wrapping round in the cast.
    return static_cast<int32_t>(std::min<int64_t>(m_assumptions, std::numeric_limits<int32_t>::max()));
}

void TNonoSolver::CopyStatistics(TSolverStatistics& statistics) const
{
    statistics.LinesInspected = m_linesInspected;
    statistics.Assumptions = GetAssumptions();
    statistics.Text.clear();
}

} // namespace NoNo
