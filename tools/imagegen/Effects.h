#pragma once

// Mask operations that give flat shapes depth: blur for soft shadows and glows, dilation for
// outlines, and a bevel that lights a shape's edges from one direction.

#include "tools/imagegen/Raster.h"

namespace ImageGen {

// Three box passes, close to a Gaussian of about the given radius.
Mask Blur(const Mask& mask, float radius);
// Maximum over a disc of the radius; fractional radii blend to the next whole one.
Mask Dilate(const Mask& mask, float radius);
// The mask moved by (dx, dy), same size; what moves in is 0.
Mask Shift(const Mask& mask, int dx, int dy);
// The mask grown by a margin on every side (content moved by the margin).
Mask Pad(const Mask& mask, int margin);
// Per-pixel combinations.
Mask Multiply(const Mask& a, const Mask& b);
Mask Subtract(const Mask& a, const Mask& b);
Mask Max(const Mask& a, const Mask& b);

// Lighting of a height field: the slope along the light direction (lightX, lightY point from where
// the light comes, e.g. (-1, -1) for the upper left), scaled so a slope of 1/strength gives ±1.
// The height is blurred by the softness first, which sets the width of the lit rim.
Mask Bevel(const Mask& height, float softness, float lightX, float lightY, float strength);

} // namespace ImageGen
