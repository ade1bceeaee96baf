/*
 * Computes runs of pixels with plain integer arithmetic, taking one pixel per loop step and one
 * byte channel at a time. The blending routines share two small weighted-average helpers, while
 * the additive ones send their sums through a clamp table supplied by the caller. Hue, saturation
 * and value changes are the exception: they go through floating point for each pixel and come back
 * to bytes at the end. Nothing is kept between calls, and a zero or negative count leaves the
 * destination untouched. The templates are defined here and instantiated for both byte-3 variants
 * at the bottom.
 */
#include "engine/render/PixelSpans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GFX::PixelSpans {

namespace {
// d + (((s - d) * w) >> 8): the shift rounds toward minus infinity, so 255 over 0 at weight 255
// gives 254, and stored images depend on exactly that.
inline uint8_t Blend(int32_t d, int32_t s, int32_t w)
{
    // Going down, the same rounding reaches the target: 0 over 255 at weight 255 is 255 + (-65025
    // >> 8) = 255 - 255 = 0. With weights from 0 to 255 the result always lies between d and s, so
    // the cast loses nothing.
    return static_cast<uint8_t>(d + (((s - d) * w) >> 8));
}

// (a * f + b * (256 - f)) >> 8, kept to its low byte.
inline uint8_t Mix(int32_t a, int32_t b, int32_t f)
{
    // The weight f belongs to a and runs from 0 to 256: 256 gives exactly a, 0 gives exactly b.
    // With a = 200, b = 100 and f = 64 the sum is 12800 + 19200 = 32000, which shifts down to 125.
    // A weight outside that range can push the result past a byte, and it then wraps.
    return static_cast<uint8_t>((a * f + b * (256 - f)) >> 8);
}

// A compile-time loop bound: with four channels, byte 3 goes through the same formula as the
// colours.
template <bool WritesByte3> constexpr int Channels = WritesByte3 ? 4 : 3;

// Maps NaN to 0 as well, so no float-to-integer conversion below can leave its range.
inline float ClampUnit(float v)
{
    // Negated on purpose: a comparison with NaN is false, so testing v <= 0 instead would let NaN
    // through.
    if (!(v > 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Converts one pixel to hue, saturation and value, applies the three changes, and converts back in
// place; byte 3 is not touched. The shift is in whole degrees and, being a byte, turns the hue
// forward by at most 255. A grey pixel enters with hue 0 and saturation 0, so raising its
// saturation tints it towards red, or towards the hue that the shift alone gives.
void AdjustPixelHsv(uint8_t* p, uint8_t hueShift, float saturationDelta, float valueDelta)
{
    // H, S and V are held in single precision between the steps; each step computes in double.
    constexpr float inverse255 = 0.003921569f;
    const float r = static_cast<float>(p[2]) * inverse255;
    const float g = static_cast<float>(p[1]) * inverse255;
    const float b = static_cast<float>(p[0]) * inverse255;

    // Black and grey pixels keep these zeros for hue and saturation, which also avoids dividing by
    // a zero v or a zero delta below.
    float h = 0.0f;
    float s = 0.0f;
    float v = std::max(r, std::max(g, b));
    if (v != 0.0f) {
        const double delta = double(v) - double(std::min(r, std::min(g, b)));
        s = static_cast<float>(delta / v);
        if (s != 0.0f) {
            // Each value tells how far a channel lies below the largest one, as a fraction of the
            // spread: 0 for the largest channel, 1 for the smallest.
            const double rc = (double(v) - r) / delta;
            const double gc = (double(v) - g) / delta;
            const double bc = (double(v) - b) / delta;
            // Position on the colour circle in sixths: around 0 when red is largest, around 2 for
            // green, around 4 for blue. The exact float comparisons work because v is a copy of
            // one of the three. Red 255, green 0, blue 128 gives about 0.498 - 1 = -0.502, or
            // -30.1 degrees, which is wrapped to 329.9 below.
            double sector;
            if (r == v)
                sector = bc - gc;
            else if (g == v)
                sector = 2.0 + rc - bc;
            else
                sector = 4.0 + gc - rc;
            h = static_cast<float>(sector * 60.0);
            if (h < 0.0f)
                h = static_cast<float>(double(h) + 360.0);
            else if (h > 360.0f)
                h = static_cast<float>(double(h) - 360.0);
        }
    }

    // The hue is not negative here, so fmod keeps it at 0 or above and below 360.
    if (hueShift != 0)
        h = static_cast<float>(std::fmod(double(h) + hueShift, 360.0));
    if (saturationDelta != 0.0f)
        s = ClampUnit(static_cast<float>(double(s) + saturationDelta));
    if (valueDelta != 0.0f)
        v = ClampUnit(static_cast<float>(double(v) + valueDelta));

    double red;
    double green;
    double blue;
    // With almost no saturation the hue has no visible effect, so the pixel becomes grey at level
    // v.
    if (s < 0.001) {
        red = green = blue = v;
    } else {
        // Rounding to single precision can lift a hue just under 360 to exactly 360, which would
        // give sector 6 below; wrapping it gives 0.
        if (h >= 360.0f)
            h = static_cast<float>(double(h) - 360.0);
        else if (h < 0.0f)
            h = static_cast<float>(double(h) + 360.0);
        // Splits the hue into a sector from 0 to 5 and the fraction u within it. In each sector
        // one channel stays at v, one at the low level pv, and the third falls (qv) or rises (tv)
        // with u. Hue 90 with s and v at 1 gives sector 1 and u = 0.5, so red is 0.5, green 1 and
        // blue 0, stored as 127, 255 and 0. Sector 0 takes the default branch.
        const double x = double(h) * (1.0 / 60.0);
        const int sector = static_cast<int>(x);
        const double u = x - sector;
        const double pv = double(v) * (1.0 - s);
        const double qv = double(v) * (1.0 - s * u);
        const double tv = double(v) * (1.0 - s * (1.0 - u));
        switch (sector) {
        case 1:
            red = qv, green = v, blue = pv;
            break;
        case 2:
            red = pv, green = v, blue = tv;
            break;
        case 3:
            red = pv, green = qv, blue = v;
            break;
        case 4:
            red = tv, green = pv, blue = v;
            break;
        case 5:
            red = v, green = pv, blue = qv;
            break;
        default:
            red = v, green = tv, blue = pv;
            break;
        }
    }
    // The casts drop the fraction instead of rounding, so 127.5 is stored as 127.
    p[2] = static_cast<uint8_t>(static_cast<int>(red * 255.0));
    p[1] = static_cast<uint8_t>(static_cast<int>(green * 255.0));
    p[0] = static_cast<uint8_t>(static_cast<int>(blue * 255.0));
}

inline uint8_t AddClamped(int32_t value, int32_t offset)
{
    // The sum is formed in 32 bits before clamping, so offsets of either sign saturate: 200 + 100
    // gives 255 and 50 - 80 gives 0.
    return static_cast<uint8_t>(std::clamp(value + offset, 0, 255));
}
} // namespace

// The mask holds one byte per pixel, so it advances by one while the pixel pointers advance by
// four. Mask 0 keeps the destination; mask 255 gives the source where it is darker or equal, and
// one less than the source where it is brighter.
template <bool WritesByte3>
void BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4) {
        const int32_t m = mask[i];
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(destination[c], source[c], m);
    }
}

template <bool WritesByte3>
void BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask, int32_t opacity,
                        int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4) {
        // Opacity 256 leaves the mask value as it is and 128 halves it, so mask 200 becomes 100.
        // Up to 256 the product fits a byte after the shift; a larger opacity may wrap in the
        // cast.
        const int32_t w = static_cast<uint8_t>((mask[i] * opacity) >> 8);
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(destination[c], source[c], w);
    }
}

// Applies one weight to the whole span: alpha 128 moves a destination byte of 100 towards a source
// byte of 200 as far as 150.
template <bool WritesByte3>
void BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(destination[c], source[c], alpha);
}

template <bool WritesByte3>
void BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4) {
        // The old destination is never read; the background is the grey level itself. Byte 3 is
        // set here for the three-channel variant, while the four-channel variant replaces it with
        // a blend in the loop.
        destination[3] = grey;
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(grey, source[c], alpha);
    }
}

// Fades the destination towards a flat level: with grey 0 and alpha 64, a byte of 200 drops to
// 150.
template <bool WritesByte3> void BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, destination += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(destination[c], grey, alpha);
}

template <bool WritesByte3>
void CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination, const uint8_t* maskA,
                     const uint8_t* maskB, int32_t opacity, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, sourceA += 4, sourceB += 4, destination += 4) {
        // The two masks are mixed with the same weight as the two colours, and the mixed colour is
        // then blended in at the mixed mask. With opacity 64, masks 0 and 255 give (255 * 192) >>
        // 8 = 191. Colours are mixed without regard to their own masks, so a source colour under
        // mask 0 still contributes.
        const int32_t w = Mix(maskA[i], maskB[i], opacity);
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = Blend(destination[c], Mix(sourceA[c], sourceB[c], opacity), w);
    }
}

// Opacity is the weight of source A from 0 to 256, so 256 copies A and 0 copies B. The previous
// output is not read.
template <bool WritesByte3>
void Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output, int32_t opacity, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, sourceA += 4, sourceB += 4, output += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            output[c] = Mix(sourceA[c], sourceB[c], opacity);
}

template <bool WritesByte3>
void AddSaturatedScaled(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, uint8_t factor,
                        int32_t count)
{
    // The scaled source is at most (255 * 255) >> 8 = 254, so the table index never passes 509.
    // Even factor 255 adds slightly less than the full source: a byte of 255 adds 254.
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = clampTable[destination[c] + ((source[c] * factor) >> 8)];
}

template <bool WritesByte3>
void AddSaturated(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, int32_t count)
{
    // The index is at most 510, and the table turns the sum into a saturated byte: 200 + 100 looks
    // up entry 300 and gives 255.
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = clampTable[source[c] + destination[c]];
}

template <bool WritesByte3> void Multiply(const uint8_t* source, uint8_t* destination, int32_t count)
{
    // Dividing by 256 rather than 255 means that a source byte of 255 lowers a non-zero
    // destination byte by one, for example 255 to 254.
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4)
        for (int c = 0; c < Channels<WritesByte3>; ++c)
            destination[c] = static_cast<uint8_t>((source[c] * destination[c]) >> 8);
}

void BlendMasked565(const uint16_t* source, uint16_t* destination, const uint8_t* mask, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const int32_t s = source[i];
        const int32_t d = destination[i];
        const int32_t m = mask[i];
        // Each field is lifted to the top of an 8-bit value, blended there, and cut back to its
        // own width. The missing low bits stay zero, so red 31 enters as 248; over 0 at mask 255
        // it becomes 247, which packs as 30. A full mask therefore need not reproduce a brighter
        // source exactly.
        const int32_t red = Blend((d >> 8) & 0xF8, (s >> 8) & 0xF8, m);
        const int32_t green = Blend((d >> 3) & 0xFC, (s >> 3) & 0xFC, m);
        const int32_t blue = Blend((d & 0x1F) << 3, (s & 0x1F) << 3, m);
        destination[i] =
            static_cast<uint16_t>(((red >> 3) << 11) | (((green >> 2) & 0x3F) << 5) | ((blue >> 3) & 0x1F));
    }
}

void AddLight(const uint8_t* source, uint8_t* destination, const uint8_t* clampTable, const uint8_t* attenuationTable,
              int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 4) {
        const int32_t sum = source[0] + source[1] + source[2];
        // A black source adds no light. Skipping it also keeps attenuation entry 0 from being
        // read; that entry holds 0 and would turn the destination black.
        if (sum == 0)
            continue;
        // The destination is darkened according to the total light before the light is added, so
        // bright areas saturate later. A source of 100, 100, 100 sums to 300 and looks up 167; a
        // destination byte of 200 becomes (200 * 167) >> 8 = 130, plus 100 = 230. Byte 3 is left
        // alone.
        const int32_t t = attenuationTable[sum];
        for (int c = 0; c < 3; ++c)
            destination[c] = clampTable[((destination[c] * t) >> 8) + source[c]];
    }
}

void Copy(const uint8_t* source, uint8_t* destination, int32_t count)
{
    // A negative count converted to size_t would become a huge length, hence the test. The two
    // spans must not overlap, as memcpy requires.
    if (count > 0)
        std::memcpy(destination, source, std::size_t(count) * 4);
}

// The output is packed at three bytes a pixel; row padding, if any, is left to the caller.
void ConvertTo24(const uint8_t* source, uint8_t* destination, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, source += 4, destination += 3) {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
    }
}

void ConvertTo565(const uint8_t* source, uint16_t* destination, int32_t count)
{
    // The low bits are cut off, not rounded. Red 255, green 128 and blue 8 become fields 31, 32
    // and 1, which pack to 0xFC01.
    for (int32_t i = 0; i < count; ++i, source += 4)
        destination[i] = static_cast<uint16_t>(((source[2] >> 3) << 11) | ((source[1] >> 2) << 5) | (source[0] >> 3));
}

void ConvertTo555(const uint8_t* source, uint16_t* destination, int32_t count)
{
    // Green loses three bits here instead of two, and the top bit of the result stays 0.
    for (int32_t i = 0; i < count; ++i, source += 4)
        destination[i] = static_cast<uint16_t>(((source[2] >> 3) << 10) | ((source[1] >> 3) << 5) | (source[0] >> 3));
}

void Fill(uint8_t value, uint8_t* destination, int32_t count)
{
    // All four bytes of each pixel receive the value, byte 3 included.
    if (count > 0)
        std::memset(destination, value, std::size_t(count) * 4);
}

void AdjustHSV(uint8_t* pixels, uint8_t hueShift, float saturationDelta, float valueDelta, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, pixels += 4)
        AdjustPixelHsv(pixels, hueShift, saturationDelta, valueDelta);
}

void AddPerChannel(uint8_t* pixels, int32_t redOffset, int32_t greenOffset, int32_t blueOffset, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, pixels += 4) {
        pixels[2] = AddClamped(pixels[2], redOffset);
        pixels[1] = AddClamped(pixels[1], greenOffset);
        pixels[0] = AddClamped(pixels[0], blueOffset);
    }
}

// The header only declares the templates, so other translation units link against the instances
// produced here. A new template has to be added to this list, or its callers will not link.
#define MARROWDALE_PIXEL_SPANS(W)                                                                                      \
    template void BlendMasked<W>(const uint8_t*, uint8_t*, const uint8_t*, int32_t);                                   \
    template void BlendMaskedOpacity<W>(const uint8_t*, uint8_t*, const uint8_t*, int32_t, int32_t);                   \
    template void BlendConstant<W>(const uint8_t*, uint8_t*, uint8_t, int32_t);                                        \
    template void BlendOverGrey<W>(const uint8_t*, uint8_t*, uint8_t, uint8_t, int32_t);                               \
    template void BlendGreyInto<W>(uint8_t, uint8_t*, uint8_t, int32_t);                                               \
    template void CrossFadeMasked<W>(const uint8_t*, const uint8_t*, uint8_t*, const uint8_t*, const uint8_t*,         \
                                     int32_t, int32_t);                                                                \
    template void Lerp<W>(const uint8_t*, const uint8_t*, uint8_t*, int32_t, int32_t);                                 \
    template void AddSaturatedScaled<W>(const uint8_t*, uint8_t*, const uint8_t*, uint8_t, int32_t);                   \
    template void AddSaturated<W>(const uint8_t*, uint8_t*, const uint8_t*, int32_t);                                  \
    template void Multiply<W>(const uint8_t*, uint8_t*, int32_t);

MARROWDALE_PIXEL_SPANS(false)
MARROWDALE_PIXEL_SPANS(true)

#undef MARROWDALE_PIXEL_SPANS

} // namespace GFX::PixelSpans
