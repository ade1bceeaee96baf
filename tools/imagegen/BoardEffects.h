#pragma once

// The board's effect pictures: glitter, highlight, the frames of every particle kind, the gems and
// their glows.

#include <vector>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

// Additive frames on black.
std::vector<Canvas> PaintGlitterFrames(int size, int frames);
std::vector<Canvas> PaintHighlightFrames(int size, int frames);

} // namespace ImageGen
