#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// Where the professor and his speech bubbles stand when he speaks over the level-complete tally.
struct TTallyProfessorRoom
{
    GFX::TMyRect screen;
    // What must stay readable: the rows, the total, the record text, the temple meter, the buttons.
    std::vector<GFX::TMyRect> keepClear;
    // The three bubbles (small to large) and his picture, as they stand with him at his home point.
    std::array<GFX::TMyRect, 3> bubbles;
    GFX::TMyRect figure;
    // The least gap between a bubble and what it keeps clear of.
    int32_t margin = 0;
};

struct TTallyProfessorStand
{
    // How far each bubble and the professor move from where they stand at his home point.
    std::array<GFX::TMyPoint, 3> bubbleShift{};
    GFX::TMyPoint professorShift;
};

// A bubble that covers something moves right until it clears it, but never off the screen; the
// professor follows the largest move below the bubbles' tails as far as the screen's right edge lets
// his whole picture stay on it. A bubble that covers nothing stays where it is.
TTallyProfessorStand PlaceTallyProfessor(const TTallyProfessorRoom& room);

// The tally's elements that must stay readable, as drawn now (elements that are hidden count too:
// they appear later).
std::vector<GFX::TMyRect> TallyRowsToKeepClear(GFX::TCompositeBlitter& tally);

// Moves the bubbles of the professor's screen so they keep clear of `keepClear` and returns his new
// stand (his home point when nothing needs to move).
GFX::TMyPoint StandProfessorClearOf(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                    const std::vector<GFX::TMyRect>& keepClear, const GFX::TMyRect& screen,
                                    int32_t margin);

} // namespace NoNo
