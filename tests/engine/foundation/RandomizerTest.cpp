/*
 * Pins a table of 8192 pseudo-random numbers from 0 to 32767 that a seed fixes completely. A read
 * moves the index on first and then fetches, so a round starts at entry 1 and ends at entry 0.
 * Jitter draws from the same sequence, which lets one full round show its whole range.
 */
#include "engine/foundation/Randomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using GFX::TRandomizer;

TEST(RandomizerTest, IsTheSingletonAndFillsItsTable)
{
    // Constructing the object is what registers it, so the singleton pointer must lead to this
    // local.
    TRandomizer randomizer;
    EXPECT_EQ(TRandomizer::GetSingleton(), &randomizer);
    EXPECT_EQ(randomizer.GetSize(), 8192);
    ASSERT_EQ(randomizer.GetItems().size(), 8192u);
    EXPECT_EQ(randomizer.GetIndex(), 0);
    const auto& items = randomizer.GetItems();
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](int32_t v) { return v >= 0 && v <= 32767; }));
    // Not a constant table.
    EXPECT_GT(std::set<int32_t>(items.begin(), items.end()).size(), 1000u);
}

TEST(RandomizerTest, ASeedGivesTheSameTable)
{
    const std::vector<int32_t> first = TRandomizer(1234).GetItems();
    const std::vector<int32_t> again = TRandomizer(1234).GetItems();
    const std::vector<int32_t> other = TRandomizer(4321).GetItems();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(RandomizerTest, ReadsCyclicallyStartingAtTheSecondEntry)
{
    TRandomizer randomizer(77);
    const auto& items = randomizer.GetItems();
    EXPECT_EQ(randomizer.GetNext(), items[1]);
    EXPECT_EQ(randomizer.GetIndex(), 1);
    std::vector<int32_t> firstRound;
    firstRound.push_back(items[1]);
    for (int i = 1; i < 8192; ++i)
        firstRound.push_back(randomizer.GetNext());
    EXPECT_EQ(randomizer.GetIndex(), 0);
    EXPECT_EQ(firstRound.back(), items[0]);
    // Two reads 8192 reads apart give the same number.
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ(randomizer.GetNext(), firstRound[static_cast<std::size_t>(i)]) << i;
}

TEST(RandomizerTest, JitterStaysInItsRangeOverTheWholeTable)
{
    struct Case
    {
        int32_t value, percent, low, high;
    };
    // For 100 and 10 percent the draw modulo 10 is 0 to 9, so results run from 100 - 10 = 90 to 90
    // + 9 × 2 = 108, and 110 is out of reach. A negative value mirrors the range.
    const Case cases[] = {
        {100, 10, 90, 108},
        {1200, 65, 420, 1956},
        {-100, 10, -108, -90},
        {0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        TRandomizer randomizer(99);
        int32_t seenLow = c.high;
        int32_t seenHigh = c.low;
        for (int i = 0; i < 8192; ++i) {
            const int32_t v = randomizer.Jitter(c.value, c.percent);
            ASSERT_GE(v, c.low) << c.value << "," << c.percent;
            ASSERT_LE(v, c.high) << c.value << "," << c.percent;
            seenLow = std::min(seenLow, v);
            seenHigh = std::max(seenHigh, v);
        }
        // Staying inside the bounds is not enough: both ends must turn up within the round.
        EXPECT_EQ(seenLow, c.low) << c.value << "," << c.percent;
        EXPECT_EQ(seenHigh, c.high) << c.value << "," << c.percent;
    }
}

TEST(RandomizerTest, JitterFollowsTheFormula)
{
    TRandomizer randomizer(5);
    const int32_t r = randomizer.GetItems()[1];
    EXPECT_EQ(randomizer.Jitter(100, 10), 100 - 10 + ((r % 10) * 2 * 100) / 100);
}

TEST(RandomizerTest, APercentageBelowOneLeavesTheValue)
{
    TRandomizer randomizer(5);
    EXPECT_EQ(randomizer.Jitter(250, 0), 250);
    EXPECT_EQ(randomizer.Jitter(250, -5), 250);
    // Without a jitter to compute no number is drawn, so the sequence stays where it was.
    EXPECT_EQ(randomizer.GetIndex(), 0);
}
