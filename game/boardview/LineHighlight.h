#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoardRow;

// The professor's pointer at a whole line: a dashed outline around its fields and its hint that keeps
// to the line's own band of tiles, the dashes marching without end, fading in. Colour is ARGB; its alpha is scaled by
// the factor. A new composite under the parent tagged "rowhighlight", or null when nothing of the line is on screen.
GFX::TCompositeBlitter* AnimateLineHighlight(const TBoardRow& line, GFX::TCompositeBlitter* parent, uint32_t colour,
                                             float alphaFactor);

} // namespace NoNo
