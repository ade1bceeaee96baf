// The gem counter's slots: for a number of gems it finds that many places in rows narrowing
// towards the top, inside its area, each with its own drawing-order number; areas too flat for a
// second row, without room at all, or asked for no gems still end in sensible places.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "game/screens/GemCounter.h"

namespace {

struct LayoutCase
{
    int32_t width;
    int32_t height;
    int32_t capacity;
};

// Every slot lies in the area, on or above the bottom line and in its row's narrowed span.
void ExpectInsideTheArea(const NoNo::TGemCounter& counter)
{
    const GFX::TMyPoint origin = counter.GetOrigin();
    for (const GFX::TMyPoint& slot : counter.GetSlots()) {
        const int32_t rise = origin.y - slot.y;
        EXPECT_GE(rise, 0);
        EXPECT_LT(rise, std::max(counter.GetHeight(), 1));
        EXPECT_GE(slot.x, origin.x + rise / 2);
        EXPECT_LT(slot.x, origin.x + counter.GetWidth());
    }
}

TEST(GemCounterTest, ALayoutHasOneSlotAndOneDepthNumberPerGem)
{
    const LayoutCase cases[] = {{100, 100, 1},   {100, 100, 2}, {222, 222, 7},   {222, 222, 30}, {150, 90, 13},
                                {400, 120, 100}, {60, 200, 17}, {222, 222, 225}, {300, 300, 999}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " for " << c.capacity);
        NoNo::TGemCounter counter({700, 560}, c.width, c.height);
        counter.Layout(c.capacity);
        ASSERT_EQ(counter.GetSlots().size(), std::size_t(c.capacity));
        EXPECT_EQ(std::accumulate(counter.GetRowCounts().begin(), counter.GetRowCounts().end(), 0), c.capacity);
        // The depth numbers are 101, 102, … in some order.
        std::vector<int32_t> depths = counter.GetDepthNumbers();
        std::sort(depths.begin(), depths.end());
        for (std::size_t i = 0; i < depths.size(); ++i)
            EXPECT_EQ(depths[i], NoNo::TGemCounter::kFirstDepthNumber + int32_t(i));
        ExpectInsideTheArea(counter);
        EXPECT_EQ(counter.GetFilledCount(), 0);
        EXPECT_FALSE(counter.IsFull());
    }
}

TEST(GemCounterTest, OneGemInASquareAreaStandsOnTheBottomLine)
{
    NoNo::TGemCounter counter({10, 200}, 100, 100);
    counter.Layout(1);
    ASSERT_EQ(counter.GetSlots().size(), 1u);
    EXPECT_EQ(counter.GetSlots()[0].y, 200);
    EXPECT_EQ(counter.GetNextPosition(), counter.GetSlots()[0]);
    EXPECT_EQ(counter.GetDepthNumber(), NoNo::TGemCounter::kFirstDepthNumber);
}

// A strip one pixel high has room for one row only: the slots the search cannot find all go into
// that row (the search used to look for a second row to put them in and never ended).
TEST(GemCounterTest, AnAreaWithOneRowPutsTheMissingSlotsIntoThatRow)
{
    NoNo::TGemCounter counter({0, 50}, 300, 1);
    counter.Layout(1000);
    ASSERT_EQ(counter.GetRowCounts().size(), 1u);
    EXPECT_EQ(counter.GetRowCounts()[0], 1000);
    ASSERT_EQ(counter.GetSlots().size(), 1000u);
    for (const GFX::TMyPoint& slot : counter.GetSlots())
        EXPECT_EQ(slot.y, 50);
}

// When the search for a spacing cannot meet the number exactly, the extra slots go one per row
// from the bottom, never into the top row.
TEST(GemCounterTest, ExtraSlotsGoIntoTheRowsBelowTheTop)
{
    int checked = 0;
    for (int32_t capacity = 2; capacity <= 120; ++capacity) {
        NoNo::TGemCounter counter({0, 100}, 100, 100);
        // The plain count of the spacing the search ends on; when it falls short, extras were added.
        counter.Layout(capacity);
        const std::vector<int32_t> rows = counter.GetRowCounts();
        ASSERT_EQ(std::accumulate(rows.begin(), rows.end(), 0), capacity);
        if (rows.size() < 2)
            continue;
        // Rows narrow towards the top, so without extras no row is longer than the one below it by
        // more than the extras one pass adds.
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LE(rows[i], rows[i - 1] + 1) << "capacity " << capacity << " row " << i;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST(GemCounterTest, NoGemsOrNoRoomGiveNoSlotsAndGemsGoToTheMiddle)
{
    const LayoutCase cases[] = {{200, 100, 0}, {200, 100, -3}, {200, 0, 5}, {0, 100, 5}, {0, 0, 0}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " for " << c.capacity);
        NoNo::TGemCounter counter({700, 560}, c.width, c.height);
        counter.Layout(c.capacity);
        EXPECT_TRUE(counter.GetSlots().empty());
        EXPECT_TRUE(counter.GetDepthNumbers().empty());
        EXPECT_EQ(counter.GetNextPosition(), GFX::TMyPoint(700 + c.width / 2, 560 - c.height / 2));
        EXPECT_EQ(counter.GetDepthNumber(), 0);
        EXPECT_TRUE(counter.IsFull());
        EXPECT_EQ(counter.PickRandom(), nullptr);
    }
}

TEST(GemCounterTest, GemsBeyondTheSlotsLandOnTheFirstSlotAndTheCounterStaysFull)
{
    NoNo::TGemCounter counter({0, 100}, 120, 100);
    counter.Layout(5);
    std::set<std::pair<int32_t, int32_t>> visited;
    std::vector<int32_t> depths;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(counter.IsFull());
        const GFX::TMyPoint next = counter.GetNextPosition();
        EXPECT_EQ(next, counter.GetSlots()[std::size_t(i)]);
        visited.insert({next.x, next.y});
        depths.push_back(counter.GetDepthNumber());
        counter.RaiseFilledCount();
    }
    EXPECT_EQ(visited.size(), 5u);
    EXPECT_EQ(depths, counter.GetDepthNumbers());
    EXPECT_TRUE(counter.IsFull());
    counter.RaiseFilledCount();
    EXPECT_EQ(counter.GetNextPosition(), counter.GetSlots().front());
    // The depth numbers go round.
    EXPECT_EQ(counter.GetDepthNumber(), counter.GetDepthNumbers()[1]);
    // A new layout starts over.
    counter.Layout(5);
    EXPECT_FALSE(counter.IsFull());
}

TEST(GemCounterTest, CountingStopsPastTheMostSlots)
{
    NoNo::TGemCounter counter({0, 1000}, 1000, 1000);
    EXPECT_EQ(counter.CountCells(1.0), NoNo::TGemCounter::kMostCountedSlots + 1);
    EXPECT_EQ(counter.CountCells(0.0), 0);
    EXPECT_EQ(counter.CountCells(2000.0), 1);
}

TEST(GemCounterTest, TheColoursAreTheSixGemColours)
{
    const char* expected[] = {"yellow", "red", "blue", "green", "pink", "tuerkis", "yellow"};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_STREQ(NoNo::TGemCounter::GetColourName(i), expected[i]);
    EXPECT_EQ(NoNo::TGemCounter::GetImageName("red"), "gem-red-noglow.bmp");
}

} // namespace
