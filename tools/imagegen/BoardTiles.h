#pragma once

// The board's stone tiles at the design size: a square cell of kTileSize pixels holding one tile.
// Every tile has a dark rim, a lit upper-left bevel and a shaded lower-right one, so that even a
// 32 x 32 board at 640 x 480 (tiles of about eight pixels) reads as separate tiles.

#include <string>
#include <vector>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Raster.h"

namespace ImageGen {

inline constexpr int kTileSize = 80;

struct TileColour
{
    const char* name;
    Rgb light;
    Rgb mid;
    Rgb dark;
};

// The fifteen gem colours of the board, by the names the game builds resource names from.
const std::vector<TileColour>& TileColours();
const TileColour& FindTileColour(const std::string& name);

// A glazed tile of a colour, carved with a groove and a rhomb.
Canvas PaintColourTile(const TileColour& colour);
// The sunken sandstone slot that an uncovered cursed field and the board's empty cells show.
Canvas PaintEmptyTile();
// The covered field: pale carved sandstone with a spiral glyph.
Canvas PaintCoveredTile();
// The covered tile with a mark carved into it: "?" (both possible), "gem", "empty", "conflict",
// "trap" (the tutorial's warning).
Canvas PaintMarkedCoveredTile(const std::string& mark);
// A sprung trap: a cracked dark tile; `glow` 0 … 1 lights the cracks from cold to white-hot.
Canvas PaintTrapTile(float glow);
// A tile of a colour with a small cut gem set into it (the tutorials' first gem).
Canvas PaintTileWithGem(const TileColour& colour, const GemColour& gem);
// A light rim around the covered tile, 0 … 1 strong, in a colour.
Canvas PaintHoverRim(const Rgb& colour, float strength);

// The frames of the board's tile animations.
std::vector<Canvas> ShrinkAway(const Canvas& tile, int frames);
std::vector<Canvas> CrumbleAway(const Canvas& tile, int frames, unsigned seed);
std::vector<Canvas> FlipAway(const Canvas& tile, int frames);
// `from` turns about the vertical axis and shows `to` from the half turn on.
std::vector<Canvas> TurnOver(const Canvas& from, const Canvas& to, int frames);
// A full turn about the vertical (horizontalMotion true) or horizontal axis.
std::vector<Canvas> SpinAround(const Canvas& tile, bool horizontalMotion, int frames);

} // namespace ImageGen
