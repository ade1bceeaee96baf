#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace NoNo {

// One straight motor leg of a rippling tile: it moves by (dx, dy) pixels over [beginMs, endMs]
// after the trap went off, easing out (away) or in (back).
struct TRippleLeg
{
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t beginMs = 0;
    int32_t endMs = 0;
    bool easeOut = false;
};

// How one tile shakes when a trap goes off on its line: pushed away by offset pixels, back, a
// quarter of the way away again and back.
struct TRippleField
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t offset = 0;
    int32_t durationMs = 0;
    std::array<TRippleLeg, 4> legs;
};

// The shock ripple of a trap at (x, y) on a W × H board, along its column and its row: up, right,
// down, left in turn. Along each direction the fields up to the board edge share 100 pixels in
// equal steps; the farther a tile, the farther it moves. Fields without a visual (hasVisual false)
// are passed and not counted. A direction with no field before the edge has no ripple.
std::vector<TRippleField> PlanTrapRipple(int32_t columns, int32_t rows, int32_t x, int32_t y,
                                         const std::function<bool(int32_t x, int32_t y)>& hasVisual);
// When the last leg of the plan ends (0 for an empty plan).
int32_t TrapRippleEndMs(const std::vector<TRippleField>& plan);

} // namespace NoNo
