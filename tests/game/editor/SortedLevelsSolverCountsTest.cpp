// The sorted level list measures each regular level with two solver runs, the plain line order and
// the weighed one, and lists the smaller count of each kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "game/editor/SortedLevelsWriter.h"
#include "game/model/Board.h"
#include "game/model/NonoSolver.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/support/TempFolder.h"

namespace {

// The two counts of one solver run. The test solves each picture both ways on its own, lets the
// writer measure the same picture from a file, and compares the list with the smaller counts.
struct TRunCounts
{
    int32_t lines = 0;
    int32_t assumptions = 0;
};

TRunCounts SolveCounts(const std::vector<std::string>& picture, bool weighed)
{
    // A new board for each run, so that nothing solved in one run helps the next. The solver gets
    // a plain pointer, so the board has to outlive it.
    auto board = boardtest::MakeBoard(picture);
    NoNo::TNonoSolver solver(board.get());
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(solver.Solve({.noFrameTicks = true, .weighFixedCells = weighed}));
    return {solver.GetLinesInspected(), solver.GetAssumptions()};
}

} // namespace

TEST(SortedLevelsSolverCountsTest, EachCountIsTheSmallerOfTheTwoRuns)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {"the plain run looks at fewer lines", {"####.", ".##..", "..##."}},
        {"the weighed run looks at fewer lines", {".#..", "###.", "#.#.", ".#.#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that the list read below cannot be the one from the case
        // before.
        testsupport::TempFolder folder{"sortedcounts"};
        const std::string path = folder.Path() + "level.lv";
        ASSERT_TRUE(boardtest::MakeBoard(c.picture)->SaveLevelText(path, false));
        const TRunCounts plain = SolveCounts(c.picture, false);
        const TRunCounts weighed = SolveCounts(c.picture, true);
        // The case tells the two runs apart.
        ASSERT_NE(plain.lines, weighed.lines);

        const NoNo::TSortedLevelsResult result = NoNo::WriteSortedLevels({{}, {path}}, folder.Path());
        ASSERT_TRUE(result.listWritten);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(folder.Path() + "SortedLevels.xml", TIXML_ENCODING_UTF8));
        const TiXmlElement* level = document.RootElement()->FirstChildElement("levels")->FirstChildElement("level");
        ASSERT_NE(level, nullptr);
        // The minimum is taken for each kind by itself: runs with 9 lines and 2 assumptions, and 7
        // lines and 3 assumptions, would be listed as 7 and 2, a pair that neither run had.
        EXPECT_EQ(std::string(level->Attribute("rowsinspected")), std::to_string(std::min(plain.lines, weighed.lines)));
        EXPECT_EQ(std::string(level->Attribute("assumptions")),
                  std::to_string(std::min(plain.assumptions, weighed.assumptions)));
    }
}
