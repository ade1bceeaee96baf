#pragma once

#include <cstdint>
#include <utility>

namespace GFX {

// A 2-D point or vector. Screen coordinates: x grows to the right, y downwards.
template <class T> struct TMyPointTemplate
{
    T x = T();
    T y = T();

    constexpr TMyPointTemplate() = default;
    constexpr TMyPointTemplate(T px, T py) : x(px), y(py) {}

    friend constexpr bool operator==(const TMyPointTemplate& a, const TMyPointTemplate& b) = default;
};

using TMyPoint = TMyPointTemplate<int32_t>;
using TMyFloatPoint = TMyPointTemplate<float>;

// A 2 × 2 matrix applied to column vectors: (x, y) → (m0·x + m1·y, m2·x + m3·y).
struct TMatrix2x2
{
    float m0 = 1.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;
    float m3 = 1.0f;
};

// A position as a plain pair, for map keys.
using TIntPair = std::pair<int32_t, int32_t>;

TMyPoint AddPoints(const TMyPoint& a, const TMyPoint& b);
// Each coordinate halved towards zero: the midpoint of (-3, 0) and (0, 0) is (-1, 0).
TMyPoint PointMidpoint(const TMyPoint& a, const TMyPoint& b);

// Direction 0 is up, then clockwise in steps of 45 degrees; any value other than 0 … 6 is 7
// (up-left). A diagonal step moves 0.95 × distance on each axis, not distance / √2.
TMyPoint OffsetPointInDirection(int32_t direction, const TMyPoint& point, int32_t distance);

// Turned about (0, 0); with y growing downwards a positive angle turns clockwise on the screen.
TMyPoint RotatePoint(const TMyPoint& point, float degrees);

// The vector rescaled to the given length, each coordinate truncated towards zero. The zero
// vector has no direction and stays the zero vector.
TMyPoint SetPointLength(const TMyPoint& point, float length);

// x' = trunc(x·m0 + y·m1 + 0.5); y' = trunc(trunc(x·m2) + y·m3 + 0.5). The two coordinates are
// rounded differently, and a result on a negative integer moves one towards zero (the identity
// maps (-4, -9) to (-3, -8)); every turned point of the game (motors, particle directions,
// transformed images) relies on exactly this rounding.
TMyPoint TransformPoint(const TMatrix2x2& matrix, const TMyPoint& point);

TIntPair ToIntPair(const TMyPoint& point);
bool IntPairEquals(const TIntPair& a, const TIntPair& b);

} // namespace GFX
