/*
 * Checks the integer point helpers against tables of worked results, chiefly to fix how each one
 * rounds. Midpoints and direction steps drop the fraction towards zero, while rotation and matrix
 * transforms add 0.5 before they truncate, which shifts an exact negative result by one.
 */
#include "engine/foundation/Point.h"

#include <gtest/gtest.h>

using GFX::TMyPoint;

TEST(PointTest, AddAndMidpoint)
{
    struct Case
    {
        TMyPoint a, b, sum, midpoint;
    };
    // Halving truncates towards zero: (-3 + 0) / 2 is -1.5 and gives -1, where rounding down would
    // give -2.
    const Case cases[] = {
        {{-3, 0}, {0, 0}, {-3, 0}, {-1, 0}},
        {{3, 5}, {4, 8}, {7, 13}, {3, 6}},
        {{-5, -7}, {2, 2}, {-3, -5}, {-1, -2}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFX::AddPoints(c.a, c.b), c.sum);
        EXPECT_EQ(GFX::PointMidpoint(c.a, c.b), c.midpoint);
    }
}

TEST(PointTest, OffsetInDirectionStepsDiagonallyByPointNinetyFive)
{
    struct Case
    {
        int direction;
        TMyPoint from;
        int distance;
        TMyPoint expected;
    };
    // Directions run clockwise from 0, which is up because y grows downwards. Odd ones move both
    // axes by 0.95 of the distance, so 10 gives 9.5, cut to 9. The values 8, 9 and -1 lie outside
    // 0 to 7 and act like 7.
    const Case cases[] = {
        {0, {0, 0}, 10, {0, -10}},
        {1, {0, 0}, 10, {9, -9}},
        {2, {0, 0}, 10, {10, 0}},
        {3, {0, 0}, 10, {9, 9}},
        {4, {0, 0}, 10, {0, 10}},
        {5, {0, 0}, 10, {-9, 9}},
        {6, {0, 0}, 10, {-10, 0}},
        {7, {0, 0}, 10, {-9, -9}},
        {8, {0, 0}, 10, {-9, -9}},
        {9, {0, 0}, 10, {-9, -9}},
        {-1, {0, 0}, 10, {-9, -9}},
        {3, {100, 50}, 20, {119, 69}},
        // Truncation towards zero after adding the step: 2 - 9.5 is -7.5, giving -7.
        {5, {2, 0}, 10, {-7, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::OffsetPointInDirection(c.direction, c.from, c.distance), c.expected)
            << "direction " << c.direction;
}

TEST(PointTest, RotateTurnsClockwiseOnTheScreen)
{
    struct Case
    {
        TMyPoint point;
        float degrees;
        TMyPoint expected;
    };
    // Rounding is trunc(v + 0.5), so a result that lands exactly on a negative integer moves one
    // towards zero: (0, 10) turned by 90 degrees is (-9, 0), not (-10, 0).
    const Case cases[] = {
        {{10, 0}, 90.0f, {0, 10}},  {{0, -1000}, 90.0f, {1000, 0}}, {{0, 10}, 90.0f, {-9, 0}},
        {{10, 0}, 180.0f, {-9, 0}}, {{10, 0}, -90.0f, {0, -9}},     {{7, -3}, 0.0f, {7, -2}},
        {{7, 3}, 0.0f, {7, 3}},     {{100, 0}, 45.0f, {71, 70}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::RotatePoint(c.point, c.degrees), c.expected) << c.degrees;
}

TEST(PointTest, TransformRoundsTheTwoCoordinatesDifferently)
{
    // y' truncates x·m2 before adding: 1 × 0.7 gives 0, so y' = trunc(0 + 0.5) = 0, while
    // x' = trunc(0.7 + 0.5) = 1.
    const GFX::TMatrix2x2 matrix{0.7f, 0.0f, 0.7f, 0.0f};
    EXPECT_EQ(GFX::TransformPoint(matrix, TMyPoint(1, 0)), TMyPoint(1, 0));
    // A default matrix is the identity, yet -4 comes back as -3, since -4 + 0.5 = -3.5 truncates
    // to -3.
    EXPECT_EQ(GFX::TransformPoint(GFX::TMatrix2x2{}, TMyPoint(4, 9)), TMyPoint(4, 9));
    EXPECT_EQ(GFX::TransformPoint(GFX::TMatrix2x2{}, TMyPoint(-4, -9)), TMyPoint(-3, -8));
}

TEST(PointTest, SetLengthRescalesAndLeavesTheZeroVector)
{
    struct Case
    {
        TMyPoint point;
        float length;
        TMyPoint expected;
    };
    // (1, 1) is about 1.414 long, so stretching it to 10 gives about 7.07 on both axes, stored as
    // 7. The zero vector has no direction to stretch and stays where it is.
    const Case cases[] = {
        {{3, 4}, 10.0f, {6, 8}},  {{0, -5}, 2000.0f, {0, -2000}}, {{-30, 40}, 5.0f, {-3, 4}}, {{1, 1}, 10.0f, {7, 7}},
        {{0, 0}, 100.0f, {0, 0}}, {{0, 0}, 0.0f, {0, 0}},         {{10, 0}, 0.0f, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::SetPointLength(c.point, c.length), c.expected);
}

TEST(PointTest, IntPairs)
{
    EXPECT_EQ(GFX::ToIntPair(TMyPoint(3, -4)), GFX::TIntPair(3, -4));
    EXPECT_TRUE(GFX::IntPairEquals(GFX::ToIntPair(TMyPoint(1, 2)), GFX::TIntPair(1, 2)));
    EXPECT_FALSE(GFX::IntPairEquals(GFX::TIntPair(1, 2), GFX::TIntPair(2, 1)));
}
