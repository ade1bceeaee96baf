// The resource scripts a board's looks load at a board scale: the looks every board needs, then the
// tiles of the colours its colour set asks for and of the extra colour states it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "tests/game/model/BoardPictures.h"

namespace {

using boardtest::MakeBoard;

constexpr NoNo::TFieldState kRed = NoNo::TFieldState::Red;
constexpr NoNo::TFieldState kYellow = NoNo::TFieldState::Yellow;
constexpr NoNo::TFieldState kBrown = NoNo::TFieldState::Brown;
constexpr NoNo::TFieldState kDarkGreen = NoNo::TFieldState::DarkGreen;

// Keeps the loads with a tolerance above zero, which picks out the colour tiles, since the looks
// every board needs carry a tolerance of exactly 0. The names come back sorted, so callers need
// not know the load order, and repeats are kept, so a colour listed twice shows up as a mismatch.
std::vector<std::string> ColourScripts(const std::vector<NoNo::TBoardScriptLoad>& loads)
{
    std::vector<std::string> scripts;
    for (const NoNo::TBoardScriptLoad& load : loads)
        if (load.tolerance > 0.0f)
            scripts.push_back(load.script);
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

struct Case
{
    const char* name;
    // With -1 no colour set is asked for, and the tiles come from the extra states alone.
    int32_t colourSet;
    std::vector<NoNo::TFieldState> extra;
    std::vector<std::string> expected;
};

TEST(BoardVisualScriptsTest, ColourTilesFollowTheColourSetAndTheExtraStates)
{
    const Case cases[] = {
        {"the board's colours", 2, {}, {"board-brown-processed.krc", "board-dgreen-processed.krc"}},
        {"the board's colours and the demonstrations' red",
         2,
         {kRed},
         {"board-brown-processed.krc", "board-dgreen-processed.krc", "board-red-processed.krc"}},
        {"an extra colour the board has already is listed once",
         2,
         {kBrown},
         {"board-brown-processed.krc", "board-dgreen-processed.krc"}},
        {"no colour set, only the extra", -1, {kYellow}, {"board-yellow-processed.krc"}},
        {"blank states have no tiles", -1, {NoNo::TFieldState::Blank}, {}},
    };
    // Column 0 dark green, column 1 brown, the rest blank.
    auto board = MakeBoard({"##.", "##.", "..."});
    // The bottom row is set to blank like column 2, so dark green and brown are the colours in
    // use.
    for (int32_t y = 0; y < 3; ++y) {
        board->GetField(0, y)->SetState(y < 2 ? kDarkGreen : NoNo::TFieldState::Blank);
        board->GetField(1, y)->SetState(y < 2 ? kBrown : NoNo::TFieldState::Blank);
    }
    for (const Case& c : cases) {
        // The states are set through one temporary view and read through another below, so they
        // must outlive the view. Each call replaces the states of the case before: yellow alone is
        // expected after the brown case.
        NoNo::TBoardView(*board).SetExtraColourStates(c.extra);
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ColourScripts(NoNo::TBoardView(*board).VisualScripts(0.5f, c.colourSet)), expected) << c.name;
    }
}

TEST(BoardVisualScriptsTest, EveryColourSetGivesAllFifteenColours)
{
    // One filled field is enough here: sets 0 and 1 give fifteen tiles whatever colours the board
    // uses, unlike set 2 above.
    auto board = MakeBoard({"#."});
    EXPECT_EQ(ColourScripts(NoNo::TBoardView(*board).VisualScripts(0.5f, 1)).size(), 15u);
    EXPECT_EQ(ColourScripts(NoNo::TBoardView(*board).VisualScripts(0.5f, 0)).size(), 15u);
}

TEST(BoardVisualScriptsTest, TheLooksEveryBoardNeedsComeFirstAtTheirScales)
{
    auto board = MakeBoard({"#."});
    const std::vector<NoNo::TBoardScriptLoad> expected = {
        {"board-processed.krc", 0.3f}, {"boardfonts.krc", 0.3f},      {"board-empty-processed.krc", 0.3f},
        {"bonusfonts.krc", 0.45f},     {"board-particles.krc", 0.5f}, {"gems.krc", 0.3f},
        {"gem-fragments.krc", 0.15f},
    };
    // Without a colour set or extra states no tiles follow, so the seven shared looks are the
    // whole list. At board scale 0.3 the bonus fonts load at 1.5 × 0.3 = 0.45 and the gem
    // fragments at half, 0.15.
    const std::vector<NoNo::TBoardScriptLoad> loads = NoNo::TBoardView(*board).VisualScripts(0.3f, -1);
    // Stops the test on a length mismatch, because the loop indexes both lists by the same
    // counter.
    ASSERT_EQ(loads.size(), expected.size());
    for (std::size_t i = 0; i < loads.size(); ++i) {
        EXPECT_EQ(loads[i].script, expected[i].script);
        EXPECT_FLOAT_EQ(loads[i].scale, expected[i].scale) << loads[i].script;
        EXPECT_EQ(loads[i].tolerance, 0.0f) << loads[i].script;
    }
}

} // namespace
