#pragma once

// Places rectangles on a sheet in shelves, tallest first, with a transparent gap around each so
// that scaling the whole sheet never bleeds one glyph into its neighbour.

#include <vector>

namespace FontSheet {

struct PackedRect
{
    int width = 0, height = 0; // asked for
    int x = 0, y = 0;          // top-left corner on the sheet, set by Pack
};

struct SheetSize
{
    int width = 0, height = 0;
};

// Sets x and y of every rectangle; the sheet is the narrowest power-of-two width (at least 128)
// whose packing is no taller than wide, its height rounded up to a multiple of 4.
SheetSize Pack(std::vector<PackedRect>& rects, int gap);

} // namespace FontSheet
