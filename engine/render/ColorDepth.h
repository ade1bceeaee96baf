#pragma once

struct FIBITMAP;

namespace GFX {

// A bitmap's colour depth in bits a pixel, 15 for the 5-5-5 layout: FreeImage_GetBPP says 16 for both
// 16-bit layouts, and the masks tell them apart. A 16-bit bitmap without masks is 5-5-5 to FreeImage's
// converters.
int ColorDepthOf(FIBITMAP* dib);

// A new bitmap of the depth (15, 16, 24 or 32) made from the one given, which is only read; null when
// FreeImage makes none. Any other depth throws.
FIBITMAP* ConvertedToColorDepth(FIBITMAP* dib, int depth);

} // namespace GFX
