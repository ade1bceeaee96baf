/*
 * Checks rectangles given as origin, width and height, whose last covered pixel is origin plus
 * size minus one. The overlap and intersection tables are run with both argument orders, since the
 * order must not matter. A rectangle with zero width or height counts as empty: it overlaps
 * nothing, contains no point and adds nothing to a union.
 */
#include "engine/foundation/Rect.h"

#include <gtest/gtest.h>

#include <ostream>

using GFX::TMyPoint;
using GFX::TMyRect;

namespace GFX {
// GoogleTest finds PrintTo through the namespace of its argument, so both overloads have to stand
// in GFX; they make failed comparisons readable.
void PrintTo(const TMyRect& r, std::ostream* out)
{
    *out << "(" << r.origin.x << ", " << r.origin.y << ", " << r.width << ", " << r.height << ")";
}
void PrintTo(const TMyPoint& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}
} // namespace GFX

TEST(RectTest, BottomRightAndEmptiness)
{
    struct Case
    {
        TMyRect r;
        TMyPoint bottomRight;
        bool empty;
    };
    // 10 + 5 - 1 = 14 is the last column covered. With zero width the corner falls one pixel
    // before the origin, so it names no covered pixel.
    const Case cases[] = {
        {{10, 20, 5, 3}, {14, 22}, false},
        {{7, 8, 1, 1}, {7, 8}, false},
        {{0, 0, 0, 5}, {-1, 4}, true},
        {{0, 0, 5, 0}, {4, -1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFX::RectBottomRight(c.r), c.bottomRight);
        EXPECT_EQ(GFX::IsRectEmpty(c.r), c.empty);
    }
}

TEST(RectTest, OverlapAndIntersection)
{
    struct Case
    {
        TMyRect a, b;
        bool overlap;
        TMyRect intersection;
    };
    // Rectangles that merely touch do not overlap: the first covers columns 0 to 9 and its
    // neighbour starts at 10. Sharing just the pixel (9, 9) gives a 1 × 1 intersection, and no
    // overlap gives a default rectangle.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {0, 10, 5, 5}, false, {}},
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true, {9, 9, 1, 1}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {{5, 5, 10, 10}, {0, 0, 8, 20}, true, {5, 5, 3, 10}},
        {{-5, -5, 10, 10}, {-10, 2, 8, 8}, true, {-5, 2, 3, 3}},
        // An empty rectangle overlaps nothing, even where its origin lies inside the other.
        {{0, 0, 10, 10}, {5, 5, 0, 3}, false, {}},
        {{5, 5, 3, 0}, {0, 0, 10, 10}, false, {}},
        {{5, 5, 0, 0}, {5, 5, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GFX::RectsOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(GFX::RectsOverlap(c.b, c.a), c.overlap);
        EXPECT_EQ(GFX::IntersectRects(c.a, c.b), c.intersection);
        EXPECT_EQ(GFX::IntersectRects(c.b, c.a), c.intersection);
    }
}

TEST(RectTest, Unite)
{
    struct Case
    {
        TMyRect r, other, expected;
    };
    // The union spans the smallest origin to the largest far edge: 20 + 5 = 25 and 5 + 20 = 25 in
    // the first case. If one side is empty the other comes back unchanged, so a far-off empty
    // origin does not stretch the result.
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 5, 5, 20}, {0, 0, 25, 25}}, {{0, 0, 10, 10}, {50, 50, 0, 4}, {0, 0, 10, 10}},
        {{50, 50, 0, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},     {{-5, 3, 2, 2}, {0, 0, 1, 1}, {-5, 0, 6, 5}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::UniteRects(c.r, c.other), c.expected);
}

TEST(RectTest, ExtendToPoint)
{
    struct Case
    {
        TMyRect r;
        TMyPoint p;
        TMyRect expected;
    };
    // Towards the upper left the point becomes the origin while the far edge stays: (5, 5, 1, 1)
    // ends at 6, so extending it to (0, 0) gives a width of 6.
    const Case cases[] = {
        // An empty rectangle moves to the point and keeps its size.
        {{3, 4, 0, 7}, {10, 20}, {10, 20, 0, 7}},
        // The point becomes an exclusive right or bottom edge.
        {{0, 0, 1, 1}, {10, 0}, {0, 0, 10, 1}},
        {{0, 0, 1, 1}, {0, 10}, {0, 0, 1, 10}},
        {{5, 5, 1, 1}, {0, 0}, {0, 0, 6, 6}},
        {{0, 0, 10, 10}, {4, 4}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::ExtendRectToPoint(c.r, c.p), c.expected);
}

TEST(RectTest, OffsetAndContains)
{
    EXPECT_EQ(GFX::OffsetRectBy(TMyRect(1, 2, 3, 4), -5, 6), TMyRect(-4, 8, 3, 4));
    EXPECT_EQ(GFX::OffsetRectByPoint(TMyRect(1, 2, 3, 4), TMyPoint(10, 20)), TMyRect(11, 22, 3, 4));

    struct Case
    {
        TMyRect r;
        TMyPoint p;
        bool contains;
    };
    // Left and top edges belong to the rectangle, right and bottom ones do not: with x = 10 and
    // width 5, column 14 is inside and 15 is outside.
    const Case cases[] = {
        {{10, 20, 5, 3}, {10, 20}, true},  {{10, 20, 5, 3}, {14, 22}, true}, {{10, 20, 5, 3}, {15, 22}, false},
        {{10, 20, 5, 3}, {14, 23}, false}, {{10, 20, 5, 3}, {9, 21}, false}, {{10, 20, 0, 3}, {10, 20}, false},
        {{10, 20, 5, 0}, {10, 20}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::RectContainsPoint(c.r, c.p), c.contains);
}

TEST(RectTest, EqualityNeedsAllFourFields)
{
    EXPECT_EQ(TMyRect(1, 2, 3, 4), TMyRect(1, 2, 3, 4));
    EXPECT_NE(TMyRect(1, 2, 3, 4), TMyRect(1, 2, 3, 5));
    EXPECT_NE(TMyRect(1, 2, 3, 4), TMyRect(0, 2, 3, 4));
}

TEST(RectTest, TransformGivesTheBoundingBoxOfTheCorners)
{
    struct Case
    {
        GFX::TMatrix2x2 matrix;
        TMyRect r;
        TMyRect expected;
    };
    // In the third case the far edges stay at -3 + 7 = 4 and -2 + 5 = 3 while the origin moves to
    // (-2, -1), so the size shrinks to 6 × 4.
    const Case cases[] = {
        // Identity: the origin pixel extended to (x + w, y) and (x, y + h) gives the rectangle back.
        {{}, {0, 0, 10, 5}, {0, 0, 10, 5}},
        {{}, {3, 2, 7, 5}, {3, 2, 7, 5}},
        // Negative coordinates round towards zero: the origin (-3, -2) maps to (-2, -1).
        {{}, {-3, -2, 7, 5}, {-2, -1, 6, 4}},
        {{2.0f, 0.0f, 0.0f, 2.0f}, {1, 1, 5, 5}, {2, 2, 10, 10}},
        // A quarter turn of a 4 × 2 rectangle: corners (0, 0), (0, 4), (-1, 0) and (0, 3).
        {{0.0f, -1.0f, 1.0f, 0.0f}, {0, 0, 4, 2}, {-1, 0, 2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::TransformRect(c.matrix, c.r), c.expected);
}

TEST(RectTest, ColorAlphaIsTheTopByte)
{
    // The result must be 0 to 255 even with the top bit set: 0xFF000000 gives 255, not -1.
    EXPECT_EQ(GFX::ColorAlpha(0x80FF2010u), 0x80);
    EXPECT_EQ(GFX::ColorAlpha(0x00FFFFFFu), 0x00);
    EXPECT_EQ(GFX::ColorAlpha(0xFF000000u), 0xFF);
}
