#pragma once

#include <array>
#include <cstdint>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace NoNo {

// The two paths of a hint highlight: a connector from the number (C) over a kink (M) to a corner
// just outside the frame (D), and the closed frame around the covered fields.
struct THighlightPaths
{
    GFX::TMyFloatPoint start;
    GFX::TMyFloatPoint kink;
    GFX::TMyFloatPoint end;
    // Start corner, then the four corners walked clockwise back to it.
    std::array<GFX::TMyPoint, 5> frame;
};

// number: the screen rectangle of the hint number; covered: the union of the covered fields'
// rectangles (empty at (0, 0) without fields); s: the surface scale; row: a row line's hint;
// otherSide: the connector runs to the bottom (row) or right (column) side of the frame.
THighlightPaths HighlightPathsFor(const GFX::TMyRect& number, const GFX::TMyRect& covered, float s, bool row,
                                  bool otherSide);

// The style of one of the four lines: 0, 1 the connector (given colour, light), 2, 3 the frame.
struct THighlightLineStyle
{
    float width = 0.0f;
    int32_t depth = 0;
    float arrowhead = 0.0f;
    float smoothing = 0.0f;
    bool light = false;
    bool connector = false;
    float dash = 0.0f;
    float gap = 0.0f;
    int32_t margin = 0;
};
// The narrowest coloured line in pixels.
constexpr float kMinHighlightWidth = 2.0f;
// s: the surface scale, g: the board graphics scale.
THighlightLineStyle HighlightLineStyle(int32_t line, float s, float g);
// The light colour of the wider lines: red, green, blue, alpha.
constexpr std::array<uint8_t, 4> kHighlightLightColour{213, 244, 249, 220};
// The highlight composite's tag, whatever it was created with.
constexpr char kRowHighlightTag[] = "rowhighlight";

} // namespace NoNo
