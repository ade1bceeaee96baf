#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/foundation/Rect.h"

namespace GFX {

class TDIBBlitter;
class TFontBlitter;

// The room a text leaves inside its box on each side, in pixels; negative where it sticks out.
struct TTextClearance
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Horizontal() const { return std::min(left, right); }
    int32_t Vertical() const { return std::min(top, bottom); }
};

// The least room a text keeps to the edges of its box, in pixels.
struct TTextMargin
{
    int32_t horizontal = 0;
    int32_t vertical = 0;
};

// An empty text has room everywhere: its clearance is the box's own half size.
TTextClearance MeasureClearance(const TMyRect& text, const TMyRect& box);
bool KeepsMargin(const TTextClearance& clearance, const TTextMargin& margin);

// The text's drawn extent in screen coordinates, as the font blitter lays the text out and places it
// now: the box of what can be seen of its glyphs (alpha weights of at least half; a glyph without
// an alpha channel counts whole). Empty for a text that shows nothing, such as a blank.
TMyRect DrawnTextRect(TFontBlitter& text);

// What a player sees of the picture a DIB blitter shows now, in screen coordinates: the box of its
// pixels whose alpha weight is at least half, or its whole rectangle when the picture has no alpha
// channel. A frame drawn by something other than a plain image also counts as a whole rectangle.
TMyRect VisibleImageRect(TDIBBlitter& image);

} // namespace GFX
