/*
 * Checks the game's line solver against two references and against small boards worked out by
 * hand. Random pictures become boards, the solver writes its knowledge into the fields, and the
 * helpers turn that and the oracle's grid into the same rows of text for comparison. The oracle
 * supplies the fixed fields and the verdict; the literal search included further down adds the
 * can-be bytes and the trial count of a single line. The generators have constant seeds and are
 * used without library distributions, so a failing round comes back with the same picture.
 */
#include "game/model/NonoSolver.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/HintPointer.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/model/LineSolverOracle.h"

using namespace NoNo;
using boardtest::MakeBoard;
using Rows = std::vector<std::string>;

namespace {
// The solver's knowledge as rows of text: '#' fixed gem, '.' fixed empty, '?' undecided.
Rows Knowledge(const TBoard& board)
{
    Rows rows(std::size_t(board.GetHeight()), std::string(std::size_t(board.GetWidth()), '?'));
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            const TBoardField& field = *board.GetField(x, y);
            // A fixed field whose state is neither gem nor empty shows as '!', which the oracle's
            // rows never contain, so it fails the comparison.
            if (field.IsFixed())
                rows[std::size_t(y)][std::size_t(x)] = field.GetSolverState() == 1   ? '#'
                                                       : field.GetSolverState() == 0 ? '.'
                                                                                     : '!';
        }
    return rows;
}

// Gives the oracle only each field's IsGem, none of the solver's bytes, so it can run after the
// solver on the same board. The oracle's grids are indexed [x][y] while the text rows are [y][x],
// hence the swap on the way in and out.
Rows OracleKnowledge(const TBoard& board, bool& solved)
{
    std::vector<oracle::Line> solution(std::size_t(board.GetWidth()), oracle::Line(std::size_t(board.GetHeight())));
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y)
            solution[std::size_t(x)][std::size_t(y)] = board.GetField(x, y)->IsGem() ? 1 : 0;
    const auto known = oracle::SolveBoard(solution, solved);
    Rows rows(std::size_t(board.GetHeight()), std::string(std::size_t(board.GetWidth()), '?'));
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            const int cell = known[std::size_t(x)][std::size_t(y)];
            rows[std::size_t(y)][std::size_t(x)] = cell == 1 ? '#' : cell == 0 ? '.' : '?';
        }
    return rows;
}

// The draw is 0 to 99 and compared with less-than, so density 0 gives no gem and 100 fills the
// picture. Each cell takes one draw, so a changed size shifts all later pictures from the same
// generator.
Rows RandomPicture(std::mt19937& random, int width, int height, int densityPercent)
{
    Rows rows(std::size_t(height), std::string(std::size_t(width), '.'));
    for (auto& row : rows)
        for (char& cell : row)
            cell = int(random() % 100) < densityPercent ? '#' : '.';
    return rows;
}
} // namespace

TEST(NonoSolverTest, AgreesWithTheDynamicProgrammingOracleOnRandomBoards)
{
    std::mt19937 random(20261214);
    int solvedCount = 0;
    int boards = 0;
    for (int round = 0; round < 600; ++round) {
        // Sides run from 1 to 12 and density from 0 to 100, which brings in one-cell lines as well
        // as empty and full ones.
        const int width = 1 + int(random() % 12);
        const int height = 1 + int(random() % 12);
        const int density = int(random() % 101);
        auto board = MakeBoard(RandomPicture(random, width, height, density));
        TNonoSolver solver(board.get());
        const bool solved = solver.Solve({.noFrameTicks = true});
        bool oracleSolved = false;
        const Rows expected = OracleKnowledge(*board, oracleSolved);
        ASSERT_EQ(solved, oracleSolved) << width << " x " << height << " density " << density;
        // The grids can be compared exactly, even on unsolved boards: deductions from single lines
        // only add up, so they end in the same knowledge whatever order the lines are taken in.
        ASSERT_EQ(Knowledge(*board), expected) << width << " x " << height << " density " << density;
        solvedCount += solved ? 1 : 0;
        ++boards;
    }
    // The sample holds both verdicts.
    EXPECT_GT(solvedCount, 0);
    EXPECT_LT(solvedCount, boards);
}

// Eighteen boards, each one row higher than wide so that swapped axes would show. The weighed
// score is switched on here and must not change what is known in the end. The checks do not abort,
// so one run reports each combination that differs.
TEST(NonoSolverTest, AgreesOnLargerBoardsOfEveryDensity)
{
    std::mt19937 random(77);
    for (const int side : {16, 20, 25}) {
        for (const int density : {0, 35, 50, 65, 80, 100}) {
            auto board = MakeBoard(RandomPicture(random, side, side + 1, density));
            TNonoSolver solver(board.get());
            const bool solved = solver.Solve({.noFrameTicks = true, .weighFixedCells = true});
            bool oracleSolved = false;
            const Rows expected = OracleKnowledge(*board, oracleSolved);
            EXPECT_EQ(solved, oracleSolved) << side << " " << density;
            EXPECT_EQ(Knowledge(*board), expected) << side << " " << density;
        }
    }
}

TEST(NonoSolverTest, TrivialLinesNeedNoPlacement)
{
    // Rows have clue 3 or none, and each column has clues 1 and 1, which with their gap need 1 + 1
    // + 1 = 3 cells. Every line therefore has a single placement and nothing is left to try.
    auto board = MakeBoard({"###", "...", "###"});
    TNonoSolver solver(board.get());
    EXPECT_TRUE(solver.Solve({.noFrameTicks = true}));
    EXPECT_EQ(solver.GetAssumptions(), 0);
    // Fixing the trivial rows made every line dirty; their fixed fields cost nothing to inspect.
    EXPECT_EQ(solver.GetLinesInspected(), 6);
    TSolverStatistics statistics;
    // A preset text, so that the check below can tell whether CopyStatistics writes the field or
    // leaves it as it was.
    statistics.Text = "x";
    solver.CopyStatistics(statistics);
    EXPECT_EQ(statistics.LinesInspected, 6);
    EXPECT_EQ(statistics.Assumptions, 0);
    EXPECT_EQ(statistics.Text, "");
}

TEST(NonoSolverTest, AGuessAcrossLinesLeavesTheBoardUnsolved)
{
    // Each row and column has clue 1 in two cells, and both diagonals satisfy all four. No line
    // alone can decide a field, so each one must stay unfixed with state -1.
    auto board = MakeBoard({"#.", ".#"});
    TNonoSolver solver(board.get());
    EXPECT_FALSE(solver.Solve({.noFrameTicks = true}));
    EXPECT_FALSE(solver.IsSolved());
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(board->GetFieldByIndex(i)->IsFixed());
        EXPECT_EQ(board->GetFieldByIndex(i)->GetSolverState(), -1);
    }
}

TEST(NonoSolverTest, TheEarlyStopEndsAtAFullyMarkedLine)
{
    auto board = MakeBoard({"#.", ".#", "##"});
    // The marks give the first row its true content in full, 'g' for the gem and 'e' for the empty
    // field, so one line is complete as soon as the marks are seeded.
    boardtest::MarkBoard(*board, {"ge", "--", "--"});
    TNonoSolver solver(board.get());
    EXPECT_TRUE(solver.Solve({.noFrameTicks = true, .seedFromMarks = true, .stopAtFullyMarkedLine = true}));
}

TEST(NonoSolverTest, PlacementsCountAssumptions)
{
    // One block of 1 in three free cells: every placement is counted.
    auto board = MakeBoard({"#..", "...", "..."});
    // The literal search counts 12 trials for this line. Each field is a gem in one placement and
    // empty in the two others, so both can-be flags end up set and nothing is fixed.
    TNonoSolver solver(board.get());
    TBoardRow& row = *board->GetLine(0, true);
    solver.InspectLine(row);
    EXPECT_EQ(solver.GetLinesInspected(), 1);
    EXPECT_GT(solver.GetAssumptions(), 0);
    for (const auto& field : row.GetFields()) {
        EXPECT_TRUE(field->CanBeEmpty());
        EXPECT_TRUE(field->CanBeGem());
        EXPECT_FALSE(field->IsFixed());
    }
}

TEST(NonoSolverTest, DeducibleFieldsAndFieldLines)
{
    // Row "##." with the last field known empty: the two gems follow; the later one is returned.
    auto board = MakeBoard({"##.", "...", "..."});
    TBoardField& last = *board->GetField(2, 0);
    last.SetMark(TFieldMark::Empty);
    TNonoSolver solver(board.get());
    // Seeding carries the player's mark into the solver's state, which the search for a deducible
    // field then builds on.
    solver.SeedLine(*board->GetLine(0, true));
    EXPECT_TRUE(last.IsFixed());
    EXPECT_EQ(solver.FindDeducibleField(last, 1, false), board->GetField(1, 0));
    // The same answer a second time, and the unfixed field below, require that a search does not
    // leave its deductions on the board.
    EXPECT_EQ(solver.FindDeducibleField(last, 1, true), board->GetField(1, 0));
    EXPECT_FALSE(board->GetField(1, 0)->IsFixed());

    // Row "##." with both gems marked: the one field still to deduce is empty. The gems-only search
    // skips it, the full search returns it.
    struct Case
    {
        bool gemsOnly;
        bool findsTheEmptyField;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        auto marked = MakeBoard({"##.", "...", "..."});
        boardtest::MarkBoard(*marked, {"gg-", "---", "---"});
        TNonoSolver lineSolver(marked.get());
        lineSolver.SeedLine(*marked->GetLine(0, true));
        TBoardField& first = *marked->GetField(0, 0);
        EXPECT_EQ(lineSolver.FindDeducibleField(first, 1, c.gemsOnly),
                  c.findsTheEmptyField ? marked->GetField(2, 0) : nullptr)
            << c.gemsOnly;
    }

    // The row decides the field; the column is then left alone.
    auto second = MakeBoard({"###", "#..", "..."});
    TNonoSolver fieldSolver(second.get());
    EXPECT_TRUE(fieldSolver.InspectFieldLines(*second->GetField(1, 0)));
    EXPECT_EQ(fieldSolver.GetLinesInspected(), 1);
    // This field lies in the column that was not needed. Its clue 1 in three cells would have set
    // a can-be flag here had the column been inspected, so two clear flags show that it was not.
    EXPECT_FALSE(second->GetField(1, 1)->CanBeEmpty() || second->GetField(1, 1)->CanBeGem());
    // A field no line decides alone.
    auto third = MakeBoard({"#.", ".#"});
    TNonoSolver undecided(third.get());
    EXPECT_FALSE(undecided.InspectFieldLines(*third->GetField(0, 0)));
    // Neither the row nor the column settles the field, so both had to be inspected before giving
    // up.
    EXPECT_EQ(undecided.GetLinesInspected(), 2);
}

#include "tests/game/model/LiteralPlacement.h"

namespace {
// Inspects one line both ways: the game's solver on a one-row board, and the literal search. The
// line's solution is the text ('#' gem); fixedMask fixes those cells with their true content, and
// gemOnlyMask leaves a stray can-be-gem byte on free cells, as an interrupted search might.
void CompareWithLiteral(const std::string& line, uint64_t fixedMask, uint64_t gemOnlyMask)
{
    auto board = MakeBoard({line});
    std::vector<literal::Cell> cells(line.size());
    std::vector<int> solution(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        TBoardField& field = *board->GetField(int32_t(i), 0);
        solution[i] = line[i] == '#' ? 1 : 0;
        // The masks hold one bit per cell, so a line may have at most 64 cells. A cell in both
        // masks counts as fixed.
        if ((fixedMask >> i) & 1u) {
            field.SetSolverState(solution[i]);
            field.SetFixed(1);
            // A fixed literal cell needs exactly one can-be flag, because the search refuses a
            // fixed cell whose content is undecided.
            cells[i].fixed = true;
            (solution[i] == 1 ? cells[i].canBeGem : cells[i].canBeEmpty) = true;
        } else if ((gemOnlyMask >> i) & 1u) {
            // A lone flag survives the clearing at the start of an inspection, which resets only
            // cells with both. If the search then finds the cell can only be empty, both flags are
            // set and it stays unfixed; the two solvers must agree on that too.
            field.SetSolverMarkByte(1, 1);
            cells[i].canBeGem = true;
        }
    }
    TNonoSolver solver(board.get());
    solver.InspectLine(*board->GetLine(0, true));
    const int64_t trials = literal::InspectLine(cells, oracle::CluesOf(solution));
    // The literal count has 64 bits while the solver's stops at the int32_t maximum, so only lines
    // with fewer trials than that can be compared here.
    ASSERT_EQ(int64_t(solver.GetAssumptions()), trials) << line << " " << fixedMask << " " << gemOnlyMask;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const TBoardField& field = *board->GetField(int32_t(i), 0);
        ASSERT_EQ(field.CanBeEmpty(), cells[i].canBeEmpty) << line << " cell " << i;
        ASSERT_EQ(field.CanBeGem(), cells[i].canBeGem) << line << " cell " << i;
        ASSERT_EQ(field.IsFixed(), cells[i].fixed) << line << " cell " << i;
    }
}
} // namespace

TEST(NonoSolverTest, TheSearchCountsExactlyTheTrialsOfTheLiteralEnumeration)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 3000; ++round) {
        const int length = 1 + int(random() % 20);
        const int density = int(random() % 101);
        std::string line(std::size_t(length), '.');
        for (char& cell : line)
            cell = int(random() % 100) < density ? '#' : '.';
        // About a third of the rounds fix nothing; the others fix each cell with a chance of 0 to
        // 59 percent.
        const int fixedPercent = int(random() % 3) == 0 ? 0 : int(random() % 60);
        uint64_t fixedMask = 0;
        uint64_t gemOnlyMask = 0;
        for (int i = 0; i < length; ++i) {
            if (int(random() % 100) < fixedPercent)
                fixedMask |= uint64_t(1) << i;
            else if (random() % 10 == 0)
                gemOnlyMask |= uint64_t(1) << i;
        }
        // Stray flags are drawn in every round but passed on only in odd ones, so half of the
        // lines start without them.
        CompareWithLiteral(line, fixedMask, round % 2 == 0 ? 0 : gemOnlyMask);
        // A failed ASSERT leaves only the helper, not this test, so the loop has to stop itself at
        // the first differing line.
        if (HasFailure())
            return;
    }
}

TEST(NonoSolverTest, TheWorstSparseLineCountsItsMillionsOfTrials)
{
    // 32 cells, 9 single-cell blocks, nothing known: the full enumeration runs into millions.
    const std::string line = "#.#.#.#.#.#.#.#.#...............";
    // The blocks and their gaps need 17 cells, which leaves 15 to spread: C(24, 9) = 1307504
    // placements, each ending in a trial of its own. That puts the count above the million asked
    // for below.
    CompareWithLiteral(line, 0, 0);
    auto board = MakeBoard({line});
    TNonoSolver solver(board.get());
    solver.InspectLine(*board->GetLine(0, true));
    EXPECT_GT(solver.GetAssumptions(), 1000000);
}

TEST(NonoSolverTest, TheTrialCountSaturatesInsteadOfOverflowing)
{
    // 64 cells with 16 single-cell blocks in its first half: far more than 2^31 trials.
    std::string line;
    // The 16 blocks and 15 gaps need 31 of the 64 cells, so C(49, 16) placements remain, more than
    // three trillion. The literal search cannot walk that many, so only the limit of the counter
    // is checked.
    for (int i = 0; i < 16; ++i)
        line += "#.";
    line += std::string(32, '.');
    TBoard board;
    board.Resize(64, 1);
    for (int32_t x = 0; x < 64; ++x)
        board.GetField(x, 0)->SetState(line[std::size_t(x)] == '#' ? TFieldState::Red : TFieldState::Blank);
    board.RefreshAllLines();
    TNonoSolver solver(&board);
    solver.InspectLine(*board.GetLine(0, true));
    // The count must stop at 2147483647; a wrapped one would come out negative or arbitrarily
    // small. The copied statistics have to carry the same limit.
    EXPECT_EQ(solver.GetAssumptions(), std::numeric_limits<int32_t>::max());
    TSolverStatistics statistics;
    solver.CopyStatistics(statistics);
    EXPECT_EQ(statistics.Assumptions, std::numeric_limits<int32_t>::max());
}
