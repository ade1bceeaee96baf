// The plain level text: the exact bytes the game's level writer produces, and reading them back.

#include <random>

#include <gtest/gtest.h>

#include "tools/levelart/LevelBoard.h"
#include "tools/levelart/Reduction.h"

namespace {

using namespace LevelArt;

TEST(LevelArtTextTest, OneGemWithDefaultSettingsGivesTheKnownText)
{
    Level level;
    level.board = LevelBoard(1, 1, 3);
    const std::string expected =
        std::string("4\n1\n1\n0\n0\n") + '\x03' +
        "\n1200\n50\n25\n60\n2000\n200\n2000\n0\n5000\n10\n2000\n0\n0\n10\n2000\n0\n1000\n0\n10\n"
        "2000\n0\n0\n50\n2000\n0\n1\n0\n3\n5\n0\n70\n0\n0\n10";
    EXPECT_EQ(WriteLevelText(level), expected);
}

TEST(LevelArtTextTest, CellBytesFollowTheStates)
{
    struct Case
    {
        int state;
        char byte;
    };
    const Case cases[] = {{0, '\x00'}, {6, '\x06'}, {7, '#'},  {8, '$'}, {9, '%'},
                          {13, ')'},   {14, '*'},   {15, '+'}, {17, '-'}};
    for (const Case& c : cases) {
        Level level;
        level.board = LevelBoard(1, 1, c.state);
        EXPECT_EQ(WriteLevelText(level)[10], c.byte) << "state " << c.state;
    }
}

// Random boards of every size class, every state and random settings come back unchanged.
TEST(LevelArtTextTest, TextsReadBackIntoTheSameLevel)
{
    std::mt19937 random(1234);
    const int states[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const int sizes[][2] = {{1, 1}, {5, 5}, {7, 3}, {1, 32}, {32, 32}, {17, 25}};
    for (const auto& size : sizes) {
        Level level;
        level.board = LevelBoard(size[0], size[1]);
        for (int x = 0; x < size[0]; ++x)
            for (int y = 0; y < size[1]; ++y)
                level.board.SetState(x, y, states[random() % std::size(states)]);
        level.settings.GameMode = 7;
        level.settings.TotalTime = int(random() % 5000);
        level.settings.Goal = -int(random() % 100);
        level.settings.TrapAutosolveMode = 4;
        level.settings.PaintMaxTime = 1;
        std::string error;
        const auto read = ParseLevelText(WriteLevelText(level), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->board, level.board) << size[0] << "x" << size[1];
        EXPECT_EQ(read->settings, level.settings);
    }
}

TEST(LevelArtTextTest, MalformedTextsAreRefusedWithAReason)
{
    Level level;
    level.board = LevelBoard(2, 2, 3);
    const std::string good = WriteLevelText(level);
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "version"},
        {"older version", "3" + good.substr(1), "version"},
        {"no size", "4\n", "size"},
        {"board too large", "4\n65\n1\n0\n0\n", "size"},
        {"cut in the fields", good.substr(0, 14), "field"},
        {"unknown cell byte", good.substr(0, 10) + "A" + good.substr(11), "field (0, 0)"},
        {"cut in the settings", good.substr(0, 40), "settings"},
        {"no goal", good.substr(0, good.rfind('\n')), "goal"},
        {"text after the goal", good + "\n7", "after the goal"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseLevelText(c.text, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// A tint repaints a picture in bone, bronze or any other colours and keeps its shading: its colours,
// darkest first, fall into as many groups as colours are given; empty fields stay empty.
TEST(LevelArtTextTest, ATintRepaintsTheColoursDarkestFirst)
{
    const int dgreen = *StateOfLetter('d'), lgreen = *StateOfLetter('g'), yellow = *StateOfLetter('y');
    const int grey = *StateOfLetter('l'), white = *StateOfLetter('w');
    LevelBoard board(4, 1);
    board.SetState(0, 0, yellow);
    board.SetState(1, 0, dgreen);
    board.SetState(2, 0, lgreen);
    LevelBoard pale = board;
    Tint(pale, {grey, white});
    // Three colours in two groups: the darker two take the first, the lightest the second.
    EXPECT_EQ(pale.State(1, 0), grey);
    EXPECT_EQ(pale.State(2, 0), grey);
    EXPECT_EQ(pale.State(0, 0), white);
    EXPECT_EQ(pale.State(3, 0), kEmptyState);

    LevelBoard bronze = board;
    Tint(bronze, {*StateOfLetter('n')});
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(bronze.State(x, 0), *StateOfLetter('n')) << x;
    EXPECT_EQ(bronze.State(3, 0), kEmptyState);
}

} // namespace
