#pragma once

// Pieces the screens' widgets share: carved frames around dark recesses, gold rims and the stone
// button face. Coordinates are canvas pixels.

#include <cstdint>
#include <vector>

#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Raster.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

struct Box
{
    float left = 0, top = 0, right = 0, bottom = 0;
};

// A shape mask of the canvas's size holding one rounded rectangle.
Mask RoundedBox(const Canvas& canvas, const Box& box, float radius);

// A gold band between two rounded rectangles, lit from the upper left.
void PaintGoldRim(Canvas& canvas, const Box& outer, float outerRadius, const Box& inner, float innerRadius,
                  float brightness = 1.0f);

// A dark field sunk into whatever surrounds it: a vertical gradient and a soft shadow along its
// upper and left edges where the rim overhangs.
void PaintRecess(Canvas& canvas, const Box& box, float radius, const Rgb& top, const Rgb& bottom);

// A carved stone panel: drop shadow, sandstone slab, a gold inlay line inside its edge and a dark
// recess for text. `border` is the stone's width around the recess.
void PaintTablet(Canvas& canvas, const Noise& noise, const Box& slab, float radius, float border, float mossiness);

// A speech bubble: a gold-rimmed, dark leather-brown rounded box (for pale text) with a pointed tail,
// and its drop shadow, on a canvas of its own.
Canvas LeatherBubble(int width, int height, const Box& body, float radius, const std::vector<Point>& tail);

// A picture of its own holding one tablet that fills it, room left for the shadow below and right.
// A recess opacity below 1 lets that share of what lies behind show through the recess.
Canvas TabletPicture(int width, int height, std::uint32_t seed, float mossiness, float recessOpacity = 1.0f);

} // namespace ImageGen
