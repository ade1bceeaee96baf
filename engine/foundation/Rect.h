#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GFX {

// A rectangle covering the pixels origin.x … origin.x + width − 1 and origin.y … origin.y + height − 1.
// It is empty when its width or its height is 0.
struct TMyRect
{
    TMyPoint origin;
    int32_t width = 0;
    int32_t height = 0;

    constexpr TMyRect() = default;
    constexpr TMyRect(int32_t x, int32_t y, int32_t w, int32_t h) : origin(x, y), width(w), height(h) {}
    constexpr TMyRect(const TMyPoint& o, int32_t w, int32_t h) : origin(o), width(w), height(h) {}

    friend constexpr bool operator==(const TMyRect& a, const TMyRect& b) = default;
};

// The last covered pixel.
TMyPoint RectBottomRight(const TMyRect& r);
bool IsRectEmpty(const TMyRect& r);
// Empty rectangles overlap nothing.
bool RectsOverlap(const TMyRect& a, const TMyRect& b);
// The common part, or (0, 0, 0, 0) when there is none.
TMyRect IntersectRects(const TMyRect& a, const TMyRect& b);
// The bounding box of both; an empty operand is ignored.
TMyRect UniteRects(const TMyRect& r, const TMyRect& other);
// An empty rectangle moves to the point and keeps its size. Otherwise the point becomes part of
// the box as an exclusive right or bottom edge: (0, 0, 1, 1) extended to (10, 0) is (0, 0, 10, 1).
TMyRect ExtendRectToPoint(const TMyRect& r, const TMyPoint& p);
TMyRect OffsetRectByPoint(const TMyRect& r, const TMyPoint& p);
TMyRect OffsetRectBy(const TMyRect& r, int32_t dx, int32_t dy);
bool RectContainsPoint(const TMyRect& r, const TMyPoint& p);
// The bounding box of the rectangle's corners under the matrix (see TransformPoint for the rounding).
TMyRect TransformRect(const TMatrix2x2& matrix, const TMyRect& r);
// Grown by n on every side, the far edges one pixel further: (x − n, y − n, w + 2n + 1, h + 2n + 1).
TMyRect InflateRect(const TMyRect& r, int32_t n);

// The alpha byte (top 8 bits) of a 32-bit ARGB colour.
constexpr uint8_t ColorAlpha(uint32_t colour)
{
    return static_cast<uint8_t>(colour >> 24);
}

} // namespace GFX
