#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
    // The three bubbles (small to large), relative to his stand point as the screen script sets them.
    std::array<GFX::TMyRect, 3> bubbles;
    // His stand when he explains no field.
    GFX::TMyPoint home;
    // The field he explains, holding the board's focus: neither he nor a bubble may cover it.
    std::optional<GFX::TMyRect> field;
    // The line he explains while the player works on it: no bubble may cover it.
    std::optional<GFX::TMyRect> line;
    // What his picture leaves readable, the time display above all.
    std::vector<GFX::TMyRect> keepClear;
    // How far above the field's top edge he stands.
    int32_t aboveField = 0;
    // The least gap between a bubble or his picture and the screen's edges or the field.
    int32_t margin = 0;
};

struct TProfessorStand
{
    GFX::TMyPoint stand;
    // Where each bubble's top-left corner stands on the screen.
    std::array<GFX::TMyPoint, 3> bubbles{};
};

// Beside a field he stands to its right (to its left where the screen ends first) and no higher than
// his picture fits on the screen. Without a field he stands at his home point, moved right until his
// picture clears what it must leave readable. Each bubble keeps its place beside him where it fits
// wholly on the screen and covers neither the field, the line nor him; otherwise it goes above, below,
// left or right of the field or the line, or beside him, whichever of these fits first, and always
// lies wholly on the screen.
TProfessorStand PlaceProfessor(const TProfessorRoom& room);

// Places the professor's screen (his bubbles moved, at once) for him speaking from `home`, about
// `field` or `line`, with the gaps of the 1024 x 768 layout at the scale, and returns where he stands.
GFX::TMyPoint StandProfessorOnScreen(GFX::TCompositeBlitter& professor, const GFX::TMyPoint& home,
                                     const std::optional<GFX::TMyRect>& field, const std::optional<GFX::TMyRect>& line,
                                     const std::vector<GFX::TMyRect>& keepClear, const GFX::TMyRect& screen,
                                     float scale);

} // namespace NoNo
