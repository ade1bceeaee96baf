/*
 * Works out resized side lengths and the box a glyph is cut from, forgiving one pixel of rounding
 * at a resized sheet's edge.
 */
#include "engine/resources/GlyphCut.h"

#include <algorithm>

namespace GFX {

int ResizedSide(int side, float factor)
{
    return std::max(static_cast<int>(static_cast<float>(side) * factor), 1);
}

TGlyphBox GlyphCutBox(const TScriptParser::TGlyphRecord& glyph, int sheetWidth, int sheetHeight)
{
    TGlyphBox box{glyph.rect[0], glyph.rect[1], std::max(glyph.rect[2], glyph.rect[0] + 1),
                  std::max(glyph.rect[3], glyph.rect[1] + 1)};
    if (!glyph.accurate && glyph.sizeFactor != 1.0f) {
        // On a sheet 100 wide, a right edge of 101 becomes 100, while 102 stays as it is.
        if (box.right == sheetWidth + 1 && box.left < sheetWidth)
            box.right = sheetWidth;
        if (box.bottom == sheetHeight + 1 && box.top < sheetHeight)
            box.bottom = sheetHeight;
    }
    return box;
}

} // namespace GFX
