/*
 * Helpers for integer points that keep no state. Most results are computed in float and cut back
 * to integers, so the place of each cast decides the pixel. RotatePoint only builds a matrix and
 * leaves the rounding to TransformPoint.
 */
#include "engine/foundation/Point.h"

#include <cmath>

namespace GFX {

TMyPoint AddPoints(const TMyPoint& a, const TMyPoint& b)
{
    return TMyPoint(a.x + b.x, a.y + b.y);
}

TMyPoint PointMidpoint(const TMyPoint& a, const TMyPoint& b)
{
    return TMyPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

TMyPoint OffsetPointInDirection(int32_t direction, const TMyPoint& point, int32_t distance)
{
    // The cast below cuts the finished sum, not the step: direction 1 from (100, 100) with
    // distance 10 reaches 109.5 and 90.5, so (109, 90).
    const float k = static_cast<float>(distance) * 0.95f;
    const auto diagonal = [&point, k](float sx, float sy) {
        return TMyPoint(static_cast<int32_t>(static_cast<float>(point.x) + sx * k),
                        static_cast<int32_t>(static_cast<float>(point.y) + sy * k));
    };
    switch (direction) {
    case 0:
        return TMyPoint(point.x, point.y - distance);
    case 1:
        return diagonal(1.0f, -1.0f);
    case 2:
        return TMyPoint(point.x + distance, point.y);
    case 3:
        return diagonal(1.0f, 1.0f);
    case 4:
        return TMyPoint(point.x, point.y + distance);
    case 5:
        return diagonal(-1.0f, 1.0f);
    case 6:
        return TMyPoint(point.x - distance, point.y);
    default:
        return diagonal(-1.0f, -1.0f);
    }
}

TMyPoint RotatePoint(const TMyPoint& point, float degrees)
{
    // Degrees to radians, computed in double and narrowed once at the end.
    const auto radians = static_cast<float>(degrees * 6.283185307179586 * 0.002777777777777778);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // With this sign order 90 degrees takes (10, 0) to (0, 10), which is downwards on the screen.
    return TransformPoint(TMatrix2x2{c, -s, s, c}, point);
}

TMyPoint SetPointLength(const TMyPoint& point, float length)
{
    const float fx = static_cast<float>(point.x);
    const float fy = static_cast<float>(point.y);
    const float magnitude = std::sqrt(fx * fx + fy * fy);
    // Keeps the division below from dividing by zero. Otherwise (3, 4) with length 10 is scaled to
    // (6, 8).
    if (magnitude == 0.0f)
        return TMyPoint();
    const float inverse = 1.0f / magnitude;
    return TMyPoint(static_cast<int32_t>(inverse * (length * fx)), static_cast<int32_t>(inverse * (length * fy)));
}

TMyPoint TransformPoint(const TMatrix2x2& matrix, const TMyPoint& point)
{
    const float fx = static_cast<float>(point.x);
    const float fy = static_cast<float>(point.y);
    const auto x = static_cast<int32_t>(fx * matrix.m0 + fy * matrix.m1 + 0.5);
    // Cut before the second product is added, unlike x: for (3, 2) with all four coefficients 0.5,
    // x is 3 but y is 2.
    const auto t = static_cast<int32_t>(fx * matrix.m2);
    const auto y = static_cast<int32_t>(static_cast<float>(t) + fy * matrix.m3 + 0.5);
    return TMyPoint(x, y);
}

TIntPair ToIntPair(const TMyPoint& point)
{
    return TIntPair(point.x, point.y);
}

bool IntPairEquals(const TIntPair& a, const TIntPair& b)
{
    return a.first == b.first && a.second == b.second;
}

} // namespace GFX
