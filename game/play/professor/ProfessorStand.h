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

// What decides where the professor stands and where his speech bubbles go, in screen pixels.
struct TProfessorRoom
{
    GFX::TMyRect screen;
    // His picture, relative to his stand point.
    GFX::TMyRect figure;
    // The three bubbles (small to large), relative to his stand point as the screen script sets them:
    // above him, their tails pointing down at him.
    std::array<GFX::TMyRect, 3> bubbles;
    // His stand when nothing else decides.
    GFX::TMyPoint home;
    // The board's fields and hints: neither he nor a bubble covers any of them.
    GFX::TMyRect board;
    // What his picture leaves readable, the time display above all.
    std::vector<GFX::TMyRect> keepClear;
    // The least gap between a bubble or his picture and the screen's edges or the board.
    int32_t margin = 0;
};

struct TProfessorStand
{
    GFX::TMyPoint stand;
    // Where each bubble's top-left corner stands on the screen.
    std::array<GFX::TMyPoint, 3> bubbles{};
};

// He stands beside the board, right of it (left of it where the screen ends first), at his home height
// and no nearer the board than his home point, moved on until his picture clears what it must leave
// readable. Each bubble keeps its place above him, so its tail points at him, moved only as far as it
// must to lie wholly on the screen.
TProfessorStand PlaceProfessor(const TProfessorRoom& room);

// Places the professor's screen (his bubbles moved, at once) for him speaking from `home` beside
// `board`, with the gaps of the 1024 x 768 layout at the scale, and returns where he stands.
GFX::TMyPoint StandProfessorOnScreen(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                     const GFX::TMyRect& board, const std::vector<GFX::TMyRect>& keepClear,
                                     const GFX::TMyRect& screen, float scale);

} // namespace NoNo
