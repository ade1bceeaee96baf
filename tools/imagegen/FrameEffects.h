#pragma once

// Turning one painted picture into the frames of an animation: scaled and squashed about its
// centre (flips and spins), faded, darkened, dissolved, desaturated.

#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Raster.h"

namespace ImageGen {

// The picture scaled by (sx, sy) about its centre into a canvas of the same size, its opacity times
// `alpha` and its colour times `brightness`. Bilinear; a scale of 0 leaves the canvas empty.
Canvas Transformed(const Canvas& source, float sx, float sy, float alpha = 1.0f, float brightness = 1.0f);
// Pixels whose noise lies below `amount` (0 … 1) are gone; a thin glowing edge of `edge` colour runs
// along the front.
Canvas Dissolved(const Canvas& source, float amount, const Noise& noise, const Rgb& edge);
// Greyer by `amount` (0 … 1) and times `brightness`.
Canvas Desaturated(const Canvas& source, float amount, float brightness);
// `top` placed over a copy of `base`.
Canvas Layered(const Canvas& base, const Canvas& top, float opacity = 1.0f);

} // namespace ImageGen
