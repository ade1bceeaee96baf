/*
 * Works out a trap's shock as plain numbers, without touching a blitter. PlanTrapRipple walks from
 * the trap to each edge and has MakeRippleField turn every visible tile's offset into four timed
 * legs; TrapRippleEndMs then reads the finishing time from those legs.
 */
#include "game/boardview/TrapRipple.h"
#include "game/boardview/BoardSprites.h"

#include <algorithm>

namespace NoNo {

namespace {

constexpr int32_t kRippleSpreadPixels = 100;

struct TDirection
{
    int32_t dx;
    int32_t dy;
};

// Up, right, down, left: the board's direction codes 0, 2, 4, 6.
constexpr std::array<TDirection, 4> kDirections{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The trap's own field is not counted: with 10 columns and x 3 there are 6 fields to the right and
// 3 to the left.
int32_t FieldsToEdge(int32_t columns, int32_t rows, int32_t x, int32_t y, TDirection direction)
{
    if (direction.dx > 0)
        return columns - 1 - x;
    if (direction.dx < 0)
        return x;
    return direction.dy > 0 ? rows - 1 - y : y;
}

TRippleField MakeRippleField(int32_t x, int32_t y, int32_t offset, TDirection direction)
{
    TRippleField field;
    field.x = x;
    field.y = y;
    field.offset = offset;
    // A longer push also takes longer. Offset 50 gives d = 225 and a quarter push of 12 pixels,
    // with legs ending at 225, 450, 525 and 600 ms.
    const int32_t d = static_cast<int32_t>(1.5 * offset + 150);
    field.durationMs = d;
    const int32_t quarter = offset / 4;
    field.legs = {{
        {direction.dx * offset, direction.dy * offset, 0, d, true},
        {-direction.dx * offset, -direction.dy * offset, d, 2 * d, false},
        {direction.dx * quarter, direction.dy * quarter, 2 * d, 2 * d + d / 3, true},
        {-direction.dx * quarter, -direction.dy * quarter, 2 * d + d / 3, 2 * d + 2 * d / 3, false},
    }};
    return field;
}

} // namespace

std::vector<TRippleField> PlanTrapRipple(int32_t columns, int32_t rows, int32_t x, int32_t y,
                                         const std::function<bool(int32_t x, int32_t y)>& hasVisual)
{
    std::vector<TRippleField> plan;
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return plan;
    for (const TDirection direction : kDirections) {
        const int32_t count = FieldsToEdge(columns, rows, x, y, direction);
        // A field on this edge has nothing to push that way.
        if (count <= 0)
            continue;
        // Whole-pixel division: 6 fields give steps of 16, so the farthest tile moves 96 pixels,
        // not 100.
        const int32_t step = kRippleSpreadPixels / count;
        int32_t met = 0;
        for (int32_t i = 1; i <= count; ++i) {
            const int32_t fx = x + direction.dx * i;
            const int32_t fy = y + direction.dy * i;
            if (!hasVisual(fx, fy))
                continue;
            // Only visible tiles raise the offset, while the step still comes from the full count:
            // of 4 fields with the second one blank, the others move 25, 50 and 75.
            ++met;
            plan.push_back(MakeRippleField(fx, fy, met * step, direction));
        }
    }
    return plan;
}

int32_t TrapRippleEndMs(const std::vector<TRippleField>& plan)
{
    int32_t end = 0;
    // Legs are stored in time order, so the last one ends the tile's motion.
    for (const TRippleField& field : plan)
        end = std::max(end, field.legs.back().endMs);
    return end;
}

} // namespace NoNo
