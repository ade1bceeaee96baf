/*
 * Pins the arithmetic of TMyTime, a number held as a whole part plus an unsigned fraction whose
 * unit follows from a digit count; three digits give seconds and milliseconds. Most checks go
 * through ExpectTime, which compares the parts separately, so a missed carry or borrow shows at
 * once. The last test drives the shared frame clock and sets it back to zero for whatever runs
 * next.
 */
#include "engine/foundation/MyTime.h"

#include <gtest/gtest.h>

using GFX::TMyTime;

namespace {
void ExpectTime(const TMyTime& t, int32_t whole, uint32_t fraction)
{
    EXPECT_EQ(t.GetWhole(), whole);
    EXPECT_EQ(t.GetAfterPoint(), fraction);
    EXPECT_EQ(t.GetDigits(), 3);
}
} // namespace

TEST(MyTime, ConstructionCarriesOversizedFraction)
{
    ExpectTime(TMyTime(3, 0, 1300), 1, 300);
    ExpectTime(TMyTime(3, 2, 999), 2, 999);
    EXPECT_EQ(TMyTime(3, 0, 0).GetAfterPointDivisor(), 1000u);
    EXPECT_EQ(TMyTime(0, 4, 0).GetAfterPointDivisor(), 1u);
}

TEST(MyTime, PlusMillisecondsTable)
{
    struct Case
    {
        int32_t add;
        int32_t whole;
        uint32_t fraction;
    };
    // 5.300 s less 1500 ms is 3.800 s: the fraction borrows from the whole part and stays within 0
    // to 999.
    const Case cases[] = {{700, 6, 0}, {0, 5, 300}, {-200, 5, 100}, {-1300, 4, 0}, {-1500, 3, 800}, {2750, 8, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        ExpectTime(TMyTime::PlusMilliseconds(TMyTime(3, 5, 300), c.add), c.whole, c.fraction);
    }
}

TEST(MyTime, DifferencesBorrowAndGoNegative)
{
    // 5.300 - 6.500 is -1.200, held as -2 whole plus 800 thousandths, because the sign lives in
    // the whole part alone.
    ExpectTime(TMyTime::Minus(TMyTime(3, 5, 300), TMyTime(3, 6, 500)), -2, 800);
    ExpectTime(TMyTime(3, 6, 500) - TMyTime(3, 5, 300), 1, 200);
    ExpectTime(TMyTime(3, 1, 999) + TMyTime(3, 0, 1), 2, 0);
    ExpectTime(TMyTime::MinusParts(TMyTime(3, 1, 0), 0, 1), 0, 999);
}

TEST(MyTime, ConversionsAndRatio)
{
    ExpectTime(TMyTime::FromMilliseconds(61005), 61, 5);
    ExpectTime(TMyTime::FromSeconds(3, 2.25f), 2, 250);
    EXPECT_DOUBLE_EQ(TMyTime::Ratio(TMyTime(3, 1, 500), TMyTime(3, 0, 500)), 3.0);
    EXPECT_EQ(TMyTime(3, 12, 345).ToMilliseconds(), 12345);
}

TEST(MyTime, MultiplyKeepsWholeAndRemainder)
{
    // 1.5 s × 2.5 = 3.75 s
    const TMyTime product = TMyTime::Multiply(TMyTime(3, 1, 500), TMyTime(3, 2, 500));
    ExpectTime(product, 3, 750);
}

TEST(MyTime, Comparisons)
{
    const TMyTime a(3, 4, 999);
    const TMyTime b(3, 5, 0);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b == TMyTime(3, 5, 0));
    // Equal times are not less than each other in either direction, as a strict ordering requires.
    EXPECT_FALSE(b < TMyTime(3, 5, 0));
    EXPECT_FALSE(TMyTime(3, 5, 0) < b);
}

TEST(MyTime, FrameClockIsStableWithinAFrame)
{
    GFX::SetFrameClockFromTicks(123456);
    const TMyTime first = TMyTime::Now();
    const TMyTime second = TMyTime::Now();
    EXPECT_EQ(first, second);
    ExpectTime(first, 123, 456);
    GFX::SetFrameClockFromTicks(0);
}
