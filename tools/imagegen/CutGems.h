#pragma once

// The gems of the game in six colours, each cut to an outline of its own so that they tell apart
// without colour. The board, its flights and the pages that show gems all paint them from here, so a
// red gem on a story page is the round stone the player collects.

#include <span>
#include <string_view>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

enum class GemCut
{
    Hexagon,
    Round,
    Rhombus,
    Emerald,
    Pear,
    Trillion,
};

struct GemColour
{
    const char* name;
    Rgb light, mid, dark;
    GemCut cut;
};

// The six gems in the order of their resource names' numbers ("gem1" is the first).
std::span<const GemColour> GemColours();
// The gem of a colour name ("red", "tuerkis", …); throws for a name none of the six has.
const GemColour& FindGemColour(std::string_view name);

// A cut gem of its colour's outline centred at (cx, cy), squashed horizontally by `squash` (a spin),
// with a glint of strength 0 … 1: the table in the middle, facets from its corners to the rim, the
// lower right darker, a small drop shadow.
void PaintCutGem(Canvas& canvas, float cx, float cy, float radius, const GemColour& colour, float squash, float glint);

// A resting gem in a square canvas of the size, in the board's proportions (an 80 pixel canvas holds
// a gem of radius 30).
Canvas PaintStillGem(int size, const GemColour& colour);

} // namespace ImageGen
