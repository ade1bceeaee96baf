/*
 * Integer arithmetic on pixel rectangles; operands stay untouched and results are new objects.
 * Overlap and intersection work with the last covered pixel, uniting and extending with the
 * exclusive edge origin + size, so the two kinds of edge must not be mixed.
 */
#include "engine/foundation/Rect.h"

#include <algorithm>

namespace GFX {

TMyPoint RectBottomRight(const TMyRect& r)
{
    return TMyPoint(r.origin.x + r.width - 1, r.origin.y + r.height - 1);
}

bool IsRectEmpty(const TMyRect& r)
{
    return r.width == 0 || r.height == 0;
}

bool RectsOverlap(const TMyRect& a, const TMyRect& b)
{
    if (IsRectEmpty(a) || IsRectEmpty(b))
        return false;
    const TMyPoint aEnd = RectBottomRight(a);
    const TMyPoint bEnd = RectBottomRight(b);
    // Both ends are covered pixels, hence >=: with a covering x 0 … 9, b starting at 9 overlaps
    // and b starting at 10 does not.
    return aEnd.x >= b.origin.x && bEnd.x >= a.origin.x && aEnd.y >= b.origin.y && bEnd.y >= a.origin.y;
}

TMyRect IntersectRects(const TMyRect& a, const TMyRect& b)
{
    if (!RectsOverlap(a, b))
        return TMyRect();
    const TMyPoint aEnd = RectBottomRight(a);
    const TMyPoint bEnd = RectBottomRight(b);
    const int32_t x = std::max(a.origin.x, b.origin.x);
    const int32_t y = std::max(a.origin.y, b.origin.y);
    // The + 1 turns inclusive ends back into a size: (0, 0, 10, 10) and (5, 5, 10, 10) end at 9
    // and 14, giving 9 − 5 + 1 = 5.
    return TMyRect(x, y, std::min(aEnd.x, bEnd.x) - x + 1, std::min(aEnd.y, bEnd.y) - y + 1);
}

TMyRect UniteRects(const TMyRect& r, const TMyRect& other)
{
    // When both are empty this test decides, and r comes back.
    if (IsRectEmpty(other))
        return r;
    if (IsRectEmpty(r))
        return other;
    const int32_t x = std::min(r.origin.x, other.origin.x);
    const int32_t y = std::min(r.origin.y, other.origin.y);
    return TMyRect(x, y, std::max(r.origin.x + r.width, other.origin.x + other.width) - x,
                   std::max(r.origin.y + r.height, other.origin.y + other.height) - y);
}

TMyRect InflateRect(const TMyRect& r, int32_t n)
{
    return TMyRect(r.origin.x - n, r.origin.y - n, r.width + 2 * n + 1, r.height + 2 * n + 1);
}

TMyRect ExtendRectToPoint(const TMyRect& r, const TMyPoint& p)
{
    if (IsRectEmpty(r))
        return TMyRect(p, r.width, r.height);
    const int32_t x = std::min(r.origin.x, p.x);
    const int32_t y = std::min(r.origin.y, p.y);
    return TMyRect(x, y, std::max(r.origin.x + r.width, p.x) - x, std::max(r.origin.y + r.height, p.y) - y);
}

TMyRect OffsetRectByPoint(const TMyRect& r, const TMyPoint& p)
{
    return OffsetRectBy(r, p.x, p.y);
}

TMyRect OffsetRectBy(const TMyRect& r, int32_t dx, int32_t dy)
{
    return TMyRect(r.origin.x + dx, r.origin.y + dy, r.width, r.height);
}

bool RectContainsPoint(const TMyRect& r, const TMyPoint& p)
{
    // As a 1 × 1 rectangle, the point is never inside an empty r.
    return RectsOverlap(r, TMyRect(p, 1, 1));
}

TMyRect TransformRect(const TMatrix2x2& matrix, const TMyRect& r)
{
    const TMyPoint& o = r.origin;
    // Starts at 1 × 1 because ExtendRectToPoint would only move an empty box instead of growing
    // it.
    TMyRect result(TransformPoint(matrix, o), 1, 1);
    result = ExtendRectToPoint(result, TransformPoint(matrix, TMyPoint(o.x + r.width, o.y)));
    result = ExtendRectToPoint(result, TransformPoint(matrix, TMyPoint(o.x, o.y + r.height)));
    return ExtendRectToPoint(result, TransformPoint(matrix, RectBottomRight(r)));
}

} // namespace GFX
