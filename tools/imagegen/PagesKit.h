#pragma once

// The figures and things of the story pages: the explorer (whose outfit grows with rank), the stone
// head of the temple city's statue, stepped temples, the treasure map, faceted gems and jungle
// scenery, each painted shaded onto a canvas of its own so the pages can place it where they like.

#include <string>

#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Raster.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {

struct ExplorerLook
{
    Rgb shirt = Hex(0xC8B48A);
    Rgb trousers = Hex(0x6E5A3E);
    Rgb skin = Hex(0xD9A577);
    Rgb hair = Hex(0x4A2E1A);
    bool hat = true;
    Rgb hatColour = Hex(0xC9B27C);
    bool backpack = true;
    bool jacket = false;
    Rgb jacketColour = Hex(0x5C7A2E);
    bool scarf = false;
    Rgb scarfColour = Hex(0xB0382A);
    bool rope = false;
    bool feather = false;
    int medals = 0; // round medals on the chest
    Rgb medal = Hex(0xE8B848);
    bool armRaised = false; // the right arm points up and ahead
    bool torch = false;     // a burning torch in the raised hand
    bool machete = false;   // a blade in the lowered right hand
};

// A standing explorer, facing the viewer; the canvas is 0.62 x height wide.
Canvas PaintExplorer(const ExplorerLook& look, int height);

// The great stone head with its gold headdress; eyes from dull stone (0) to glowing turquoise (1).
Canvas PaintStatueHead(int size, float eyesGlow, float mossiness);

// A stepped temple of five terraces with a dark door, `width` wide (height about 0.8 x width).
Canvas PaintTemple(int width, float mossiness, bool doorGlow);

// The treasure map: torn parchment with the fifteen temples along a dotted route and a red cross.
Canvas PaintTreasureMap(int width, int height);

// The legendary diamond: a brilliant seen from the side, its crown and pavilion cut into facets that
// catch white light and flecks of fire, with a halo and two glints; centred in a square canvas.
Canvas PaintLegendaryDiamond(int size);

// A jungle scene filling the canvas: sky, hills, the canopy and leaves framing the sides; `time`
// 0 day, 1 dusk, 2 night; `seed` changes the forms.
void PaintJungleScene(Canvas& canvas, int time, unsigned seed);

// A panel of a comic page: the scene painted into the box, framed by a gold rim.
void PaintComicPanel(Canvas& page, const Box& box, const std::function<void(Canvas&)>& scene);

// A parchment strip for a caption (the text comes from the screen script).
void PaintCaptionStrip(Canvas& canvas, const Box& box);

// The dark carved stone of a page behind its panels.
void PaintPageStone(Canvas& page, unsigned seed);

// Shades a flat shape: base colour lit from the upper left, with a dark outline.
void PaintShaded(Canvas& canvas, const Mask& shape, const Rgb& colour, float roundness = 6.0f, float outline = 1.5f);

} // namespace ImageGen
