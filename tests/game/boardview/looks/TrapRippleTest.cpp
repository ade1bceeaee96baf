#include "game/boardview/TrapRipple.h"

#include <gtest/gtest.h>

namespace NoNo {
namespace {

bool Everywhere(int32_t, int32_t)
{
    return true;
}

TEST(TrapRipple, CornerRipplesOnlyWhereFieldsLie)
{
    // (0, 0): nothing above or to the left, three fields right and two down.
    const std::vector<TRippleField> plan = PlanTrapRipple(4, 3, 0, 0, Everywhere);
    ASSERT_EQ(plan.size(), 5u);
    // Right: step 100 / 3 = 33.
    EXPECT_EQ(plan[0].x, 1);
    EXPECT_EQ(plan[0].offset, 33);
    EXPECT_EQ(plan[2].offset, 99);
    EXPECT_EQ(plan[2].legs[0].dx, 99);
    EXPECT_EQ(plan[2].legs[0].dy, 0);
    // Down: step 50.
    EXPECT_EQ(plan[3].y, 1);
    EXPECT_EQ(plan[4].offset, 100);
    EXPECT_EQ(plan[4].legs[0].dy, 100);
}

TEST(TrapRipple, FieldOnEdgeAndSingleFieldBoard)
{
    EXPECT_TRUE(PlanTrapRipple(1, 1, 0, 0, Everywhere).empty());
    EXPECT_EQ(TrapRippleEndMs(PlanTrapRipple(1, 1, 0, 0, Everywhere)), 0);
    // A field on the right edge of a single row ripples only to the left.
    const std::vector<TRippleField> plan = PlanTrapRipple(3, 1, 2, 0, Everywhere);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].x, 1);
    EXPECT_EQ(plan[0].legs[0].dx, -50);
    EXPECT_EQ(plan[1].legs[0].dx, -100);
}

TEST(TrapRipple, LegsAndTimings)
{
    // One field above (0, 1): offset 100, d = 300.
    const std::vector<TRippleField> plan = PlanTrapRipple(1, 2, 0, 1, Everywhere);
    ASSERT_EQ(plan.size(), 1u);
    const TRippleField& f = plan[0];
    EXPECT_EQ(f.durationMs, 300);
    const TRippleLeg expected[4] = {
        {0, -100, 0, 300, true}, {0, 100, 300, 600, false}, {0, -25, 600, 700, true}, {0, 25, 700, 800, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.legs[i].dx, expected[i].dx) << i;
        EXPECT_EQ(f.legs[i].dy, expected[i].dy) << i;
        EXPECT_EQ(f.legs[i].beginMs, expected[i].beginMs) << i;
        EXPECT_EQ(f.legs[i].endMs, expected[i].endMs) << i;
        EXPECT_EQ(f.legs[i].easeOut, expected[i].easeOut) << i;
    }
    EXPECT_EQ(TrapRippleEndMs(plan), 800);
}

TEST(TrapRipple, FieldsWithoutVisualAreNotCounted)
{
    // Down from (0, 0) on a 1 × 5 board: step 25; (0, 2) has no visual.
    const auto plan = PlanTrapRipple(1, 5, 0, 0, [](int32_t, int32_t y) { return y != 2; });
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].offset, 25);
    EXPECT_EQ(plan[1].y, 3);
    EXPECT_EQ(plan[1].offset, 50);
    EXPECT_EQ(plan[2].offset, 75);
    EXPECT_EQ(plan[2].durationMs, 262);
}

} // namespace
} // namespace NoNo
