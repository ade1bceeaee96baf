#pragma once

#include "engine/resources/ScriptParser.h"

namespace GFX {

// A side resized by the factor as every resize of a build makes it: truncated, and at least a pixel.
int ResizedSide(int side, float factor);

// The box of the colour sheet a glyph's picture is cut from, in the sheet's pixels.
struct TGlyphBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The glyph's box in a sheet of the size (as resized for its font): at least a pixel, and a box that
// reaches one pixel past a resized sheet's edge ends at it (the glyph's edges were rounded while the
// sheet was cut down to whole pixels: it is the same edge).
TGlyphBox GlyphCutBox(const TScriptParser::TGlyphRecord& glyph, int sheetWidth, int sheetHeight);

} // namespace GFX
