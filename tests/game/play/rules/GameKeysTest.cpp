/*
 * Table-driven checks of how a pressed key becomes a game action and of the jump to a typed level.
 * ClassifyGameKey gets a key code with the developer flag, mode, tutorial flag and depth, and its
 * result is compared as a whole, action and value together. ApplyJumpToLevel gets raw text and a
 * level count and changes a profile in place, so the second test looks at the profile as well as
 * at the returned flag.
 */
#include "game/play/rules/GameKeys.h"

#include <gtest/gtest.h>

using namespace NoNo;
using A = TGameKeyAction;

TEST(GameKeysTest, KeysOfThePlayerAndOfTheDeveloper)
{
    struct Case
    {
        int32_t key;
        bool developer;
        int32_t mode;
        bool tutorial;
        int32_t depth;
        TGameKey expected;
    };
    // An empty expected key means that the press does nothing. Neighbouring rows change the
    // situation around one key: 27 opens the menu in mode 0 but not in mode 3, and 'x' needs the
    // developer flag. '8' passes on the value 8, while '9' is already past the range.
    const Case cases[] = {
        {27, false, 0, false, 1, {A::OpenMenu, 0}},
        {27, false, 3, false, 1, {}},
        {27, true, 0, true, 1, {}},
        {'p', false, 0, false, 1, {A::Pause, 0}},
        {'P', false, 0, false, 1, {A::Pause, 0}},
        {32, false, 3, false, 1, {A::Pause, 0}},
        {320, false, 0, false, 1, {A::Pause, 0}},
        {'p', true, 0, false, 2, {}},
        {'x', false, 0, false, 1, {}},
        {'x', true, 0, false, 1, {A::TopRank, 0}},
        {'q', true, 0, false, 1, {A::AddScore, 500000}},
        {'a', true, 0, false, 1, {A::AutoMarkAllButOne, 0}},
        {'d', true, 0, false, 1, {A::TwoSecondsLeft, 2}},
        {'v', true, 0, false, 1, {A::GemEffects, 10}},
        {'c', true, 0, false, 1, {A::TimedSweep, 19}},
        {'0', true, 0, false, 1, {A::LineHint, 0}},
        {'8', true, 0, false, 1, {A::LineHint, 8}},
        {'9', true, 0, false, 1, {}},
        {'s', true, 0, false, 1, {A::ToggleAutoTool, 0}},
        {13, true, 0, false, 1, {A::JumpToLevel, 0}},
        {'n', true, 0, false, 1, {A::AmbientAnimation, 1}},
        {'m', true, 0, false, 1, {A::LateGameProfile, 208}},
        {'-', true, 0, false, 1, {A::GemGlints, 0}},
        {'r', true, 0, false, 1, {A::FieldAnimation, 11}},
        {'w', true, 0, false, 1, {A::FieldAnimation, 12}},
        {'f', true, 0, false, 1, {A::FieldAnimation, 10}},
        {'z', true, 0, false, 1, {A::FieldAnimation, 13}},
        {'h', true, 0, false, 1, {A::FieldAnimation, 14}},
        {'g', true, 0, false, 1, {A::HintsAndAnimation, 0}},
        {'b', true, 0, false, 1, {A::HintsAndAnimation, 6}},
        {'k', true, 0, false, 1, {A::ShowBoardAgain, 5}},
        {'l', true, 0, false, 1, {A::HintDemo, 15}},
        {'y', true, 0, false, 1, {A::SolverReport, 0}},
        {315, true, 0, false, 1, {A::AddTime, 30}},
        {316, true, 0, false, 1, {A::ResumeClock, 0}},
        {317, true, 0, false, 1, {A::RunSunClock, 30}},
        {318, true, 0, false, 1, {A::PauseClock, 0}},
        {'i', true, 0, false, 1, {}},
        {'o', true, 0, false, 1, {}},
    };
    for (const Case& c : cases) {
        const TGameKey key = ClassifyGameKey(c.key, {c.developer, c.mode, c.tutorial, c.depth});
        EXPECT_EQ(key, c.expected) << "key " << c.key << (c.developer ? " developer" : "");
    }
}

// The whole text has to read as a number from 0 to one less than the level count. With 209 levels
// " 7" passes despite its leading space, while "12x", "-3" and "209" are refused and both profile
// fields stay at 5.
TEST(GameKeysTest, JumpToLevelTakesOnlyAWholeNumberOfTheQuest)
{
    struct Case
    {
        const char* text;
        bool applied;
        int32_t level;
    };
    const Case cases[] = {
        {"42", true, 42},  {"0", true, 0},   {" 7", true, 7},   {"abc", false, 5},         {"", false, 5},
        {"12x", false, 5}, {"-3", false, 5}, {"209", false, 5}, {"99999999999", false, 5},
    };
    for (const Case& c : cases) {
        TProfileState profile;
        profile.currentLevel = 5;
        profile.levelsSolved = 5;
        EXPECT_EQ(ApplyJumpToLevel(profile, c.text, 209), c.applied) << c.text;
        EXPECT_EQ(profile.currentLevel, c.level) << c.text;
        EXPECT_EQ(profile.levelsSolved, c.level) << c.text;
    }
    // Level 208 is the highest that a count of 209 admits. The jump moves the temple along with
    // the level.
    TProfileState late;
    ASSERT_TRUE(ApplyJumpToLevel(late, "208", 209));
    EXPECT_EQ(late.templeReached, 13);
}
