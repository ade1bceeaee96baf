/*
 * Draws a turned and scaled image by walking over the destination pixels and looking up the source
 * position of each. Both public functions run the same template and differ only in the bytes per
 * pixel. Destination pixels that map outside the source are skipped, so a caller that wants a
 * known background must fill it in first.
 */
#include "engine/resources/TransformBlit.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace GFX {

namespace {

// Blitters always draw in 32 bits.
constexpr std::size_t kSurfaceBytesPerPixel = 4;

template <std::size_t BytesPerPixel>
void TransformBlit(int32_t rows, uint8_t* destination, int32_t columns, int32_t destinationPitch, const uint8_t* source,
                   int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch, float destinationCentreX,
                   float destinationCentreY, float sourceCentreX, float sourceCentreY, float angle, float scale)
{
    const float inverseScale = 1.0f / scale;
    const float negativeAngle = -angle;
    // The angle is negated and the scale inverted because the loop goes from destination back to
    // source. At scale 2 and angle 0, c is 0.5 and s is 0, so one destination step moves half a
    // source pixel.
    const auto c = static_cast<float>(std::cos(double(negativeAngle)) * double(inverseScale));
    const auto s = static_cast<float>(std::sin(double(negativeAngle)) * double(inverseScale));
    const auto width = static_cast<float>(sourceWidth);
    const auto height = static_cast<float>(sourceHeight);

    // Stepped sums, not a fresh product per pixel: a position right on a source edge falls on the
    // side these sums put it, which decides whether that edge pixel is drawn.
    float rowU = sourceCentreX + c * (0.0f - destinationCentreX) + s * (0.0f - destinationCentreY);
    float rowV = sourceCentreY - s * (0.0f - destinationCentreX) + c * (0.0f - destinationCentreY);
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* target = destination + std::ptrdiff_t(y) * destinationPitch;
        // With source centre 2, destination centre 4.5, scale 2 and angle 0, u runs −0.25, 0.25,
        // 0.75, 1.25: the first column is skipped, the next two read source column 0 and the
        // fourth reads column 1.
        float u = rowU;
        float v = rowV;
        for (int32_t x = 0; x < columns; ++x) {
            // Above 0 the casts below round down, and below width the column is at most width − 1:
            // for width 4, 3.99 reads column 3, while 0.0 and 4.0 are skipped.
            if (u > 0.0f && u < width && v > 0.0f && v < height) {
                const uint8_t* pixel = source + std::ptrdiff_t(static_cast<int32_t>(v)) * sourcePitch +
                                       std::ptrdiff_t(static_cast<int32_t>(u)) * std::ptrdiff_t(BytesPerPixel);
                std::memcpy(target, pixel, BytesPerPixel);
            }
            // Moves on for skipped pixels too, so that target stays in step with u and v.
            target += BytesPerPixel;
            u += c;
            v -= s;
        }
        rowU += s;
        rowV += c;
    }
}

} // namespace

void TransformBlit8(int32_t rows, uint8_t* destination, int32_t columns, int32_t destinationPitch,
                    const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
                    float destinationCentreX, float destinationCentreY, float sourceCentreX, float sourceCentreY,
                    float angle, float scale)
{
    TransformBlit<1>(rows, destination, columns, destinationPitch, source, sourceWidth, sourceHeight, sourcePitch,
                     destinationCentreX, destinationCentreY, sourceCentreX, sourceCentreY, angle, scale);
}

void TransformBlitN(int32_t rows, uint8_t* destination, int32_t columns, int32_t destinationPitch,
                    const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourcePitch,
                    float destinationCentreX, float destinationCentreY, float sourceCentreX, float sourceCentreY,
                    float angle, float scale)
{
    TransformBlit<kSurfaceBytesPerPixel>(rows, destination, columns, destinationPitch, source, sourceWidth,
                                         sourceHeight, sourcePitch, destinationCentreX, destinationCentreY,
                                         sourceCentreX, sourceCentreY, angle, scale);
}

} // namespace GFX
