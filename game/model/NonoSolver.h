#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/model/PlacementMemo.h"
#include "game/model/TablePlacementSearch.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardRow;
class THintPointer;

// What a solver run cost, for the editor and the developer keys.
struct TSolverStatistics
{
    int32_t LinesInspected = 0;
    int32_t Assumptions = 0;
    std::string Text;
};

// How a solver run goes. The solver runs no frames: a screen shows its result when it is done.
struct TSolveOptions
{
    // No longer changes anything (the solver never ticks frames); kept while callers still name it.
    bool noFrameTicks = false;
    // Starts from the marks the fields carry instead of from nothing.
    bool seedFromMarks = false;
    // Ends as soon as an inspected line carries a mark on every field.
    bool stopAtFullyMarkedLine = false;
    // Lines with more fixed fields are inspected sooner.
    bool weighFixedCells = false;
};

// Decides, one line at a time, which fields the hints force to be a gem or empty, and whether the
// whole board can be solved that way without guessing across lines. Its knowledge lives in the
// fields' solver bytes (can-be-empty, can-be-gem, fixed) and in the lines' decided-field
// counters. A small value made on the stack, bound to one board for one task. The memory of its
// placement search may be lent by a caller that solves often (a running level), so that a click
// allocates nothing.
class TNonoSolver
{
public:
    explicit TNonoSolver(TBoard* board, TPlacementMemo* lentMemo = nullptr) : m_board(board), m_lentMemo(lentMemo) {}
    virtual ~TNonoSolver() = default;

    // True when every field ends fixed, or, with stopAtFullyMarkedLine, as soon as an inspected line
    // carries a mark on every field.
    bool Solve(const TSolveOptions& options);
    // Tries every placement of the line's blocks that agrees with its fixed fields and fixes what
    // only one value fits.
    void InspectLine(TBoardRow& line);
    // The last unmarked field of the field's column (0) or row (1) that the line alone decides, or
    // null. With gemsOnly, only gems count. Nothing is fixed.
    std::shared_ptr<TBoardField> FindDeducibleField(TBoardField& field, int32_t lineKind, bool gemsOnly);
    // The line's marked fields become fixed with their true content.
    void SeedLine(TBoardRow& line);
    // True when the field's row, or failing that its column, decides it.
    bool InspectFieldLines(TBoardField& field);
    void CopyStatistics(TSolverStatistics& statistics) const;
    // From now on lines are searched over a table of every position of the line instead of a hash
    // of the positions met: the same bytes and trial count, found several times faster, for a
    // solver that solves whole boards (the generator's). The table is the solver's own memory.
    void SearchWithPositionTable();

    // Saturates at the largest 32-bit value: long lines of large grown boards count more trials.
    int32_t GetAssumptions() const;
    int32_t GetLinesInspected() const { return m_linesInspected; }
    bool IsSolved() const { return m_solved != 0; }

    // The placement search over the cells [cell, end) of the line being inspected. It counts every
    // trial placement of the full enumeration, but walks each position of the search (cell, block,
    // cells left in the block, whether a gap may end) only once: the outcome and the number of
    // trials below a position depend on nothing else, so a second visit takes both from the first.
    bool PlaceBlocks(THintPointer& pointer, std::size_t cell, std::size_t end);
    bool TryPlacement(int32_t value, bool advancePointer, bool advanceCell, THintPointer& pointer, std::size_t cell,
                      std::size_t end);

private:
    // Runs the placement search over the whole line.
    void PlaceLine(TBoardRow& line);
    bool SearchFrom(THintPointer& pointer, std::size_t cell, std::size_t end);
    void ResetFieldMarks(TBoardField& field);
    void ClearFieldMarks(TBoardField& field);
    TPlacementMemo& Memo() { return m_lentMemo != nullptr ? *m_lentMemo : m_ownMemo; }

    int64_t m_assumptions = 0;
    int32_t m_linesInspected = 0;
    TBoard* m_board;
    uint8_t m_solved = 0;
    // The line the search walks.
    TBoardRow* m_line = nullptr;
    TPlacementMemo* m_lentMemo;
    TPlacementMemo m_ownMemo;
    std::unique_ptr<TTablePlacementSearch> m_table;
};

} // namespace NoNo
