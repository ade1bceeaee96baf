#pragma once

#include <cstdint>

namespace GFX {

// Draws a rotated and scaled copy of an image by inverse mapping, nearest neighbour. For every
// destination pixel (x, y) the source position is
//   u = sourceCentreX + C × (x − destinationCentreX) + S × (y − destinationCentreY)
//   v = sourceCentreY − S × (x − destinationCentreX) + C × (y − destinationCentreY)
// with C = cos(−angle) / scale and S = sin(−angle) / scale, stepped incrementally in single
// precision. Only positions strictly inside the source (0 < u < width, 0 < v < height) are sampled,
// at column trunc(u) and row trunc(v); every other destination pixel is left as it was. The angle
// is in radians. Rows advance by the pitches given, in bytes.

// One byte a pixel (alpha masks).
void TransformBlit8(int32_t rows, uint8_t* destination, int32_t columns, int32_t destinationPitch,
                    const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
                    float destinationCentreX, float destinationCentreY, float sourceCentreX, float sourceCentreY,
                    float angle, float scale);

// One pixel of the drawing depth (32 bits, 4 bytes) a pixel (colour images).
void TransformBlitN(int32_t rows, uint8_t* destination, int32_t columns, int32_t destinationPitch,
                    const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
                    float destinationCentreX, float destinationCentreY, float sourceCentreX, float sourceCentreY,
                    float angle, float scale);

} // namespace GFX
