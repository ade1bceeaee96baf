#pragma once

// The materials every picture of the jungle temple shares: warm sandstone, moss, gold lettering
// and turquoise gems, painted through masks onto a canvas.

#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Raster.h"

namespace ImageGen {

namespace Palette {
inline constexpr Rgb kStoneLight = Hex(0xC8AE8C);
inline constexpr Rgb kStone = Hex(0x9A8064);
inline constexpr Rgb kStoneDark = Hex(0x64503E);
inline constexpr Rgb kMortar = Hex(0x2E2218);
inline constexpr Rgb kMossLight = Hex(0x8FA848);
inline constexpr Rgb kMoss = Hex(0x5C7A2E);
inline constexpr Rgb kMossDark = Hex(0x2F4A1C);
inline constexpr Rgb kGoldLight = Hex(0xFFF0A8);
inline constexpr Rgb kGold = Hex(0xE8B848);
inline constexpr Rgb kGoldDark = Hex(0x9A6420);
inline constexpr Rgb kTurquoiseLight = Hex(0x9CF4E4);
inline constexpr Rgb kTurquoise = Hex(0x22B0A4);
inline constexpr Rgb kTurquoiseDark = Hex(0x0B5A5E);
inline constexpr Rgb kInk = Hex(0x2A180C);
inline constexpr Rgb kCream = Hex(0xF8ECCC);
} // namespace Palette

// Sandstone at a point: two grain scales and a per-stone tone in -1..1.
Rgb StoneColour(const Noise& noise, float x, float y, float tone);
// Moss at a point, from the dark hollows to the lit tufts.
Rgb MossColour(const Noise& noise, float x, float y);

// A raised stone shape: textured, lit from the upper left along its edges (bevel width in pixels),
// with moss gathering along its upper edge when mossiness is above 0.
void PaintStoneSlab(Canvas& canvas, const Mask& shape, const Noise& noise, float bevelWidth, float mossiness);

// A soft shadow of a shape, offset down and right.
void PaintDropShadow(Canvas& canvas, const Mask& shape, int dx, int dy, float blur, float opacity);

struct LetteringStyle
{
    Rgb top = Palette::kGoldLight;   // fill at the top of the letters
    Rgb bottom = Palette::kGoldDark; // fill at the bottom
    Rgb outline = Palette::kInk;
    float outlineWidth = 2.0f;
    float bevel = 0.6f; // strength of the lit edges, 0 for flat letters
    float shadowBlur = 4.0f;
    int shadowDx = 3;
    int shadowDy = 4;
    float shadowOpacity = 0.7f;
    Rgb glow = Palette::kTurquoiseLight;
    float glowRadius = 0.0f; // 0: no glow
    float glowOpacity = 0.0f;
};

// Paints a coverage mask as lettering with its top-left corner at (x, y).
void PaintLettering(Canvas& canvas, const Mask& coverage, int x, int y, const LetteringStyle& style);

// The board's turquoise gem in a gold setting, centred at (cx, cy) with the given radius.
void PaintGem(Canvas& canvas, float cx, float cy, float radius);

} // namespace ImageGen
