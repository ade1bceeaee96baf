// The vector routines that work on one span's own pixels: the conversion to 16 bits, the fill, the
// per-channel shift and the hue, saturation and value shift. Included through VectorSpans.h.
#pragma once

#include "engine/render/VectorSpanSteps.h"

namespace GFX::vectorspans {

// The 16-bit pixel of every 32-bit pixel, in the low half of its lane: ((r >> 3) << 11) or
// ((g >> 2) << 5) or (b >> 3), or with five green bits ((r >> 3) << 10) or ((g >> 3) << 5) or (b >> 3).
template <class V, bool SixGreenBits> inline Vec<V> To16Bit(Vec<V> p)
{
    constexpr int32_t greenShift = SixGreenBits ? 5 : 6;
    constexpr int32_t redShift = SixGreenBits ? 8 : 9;
    const Vec<V> blue = V::And(V::template ShiftRight32<3>(p), V::Set1x32(0x001F));
    const Vec<V> green = V::And(V::template ShiftRight32<greenShift>(p), V::Set1x32(SixGreenBits ? 0x07E0 : 0x03E0));
    const Vec<V> red = V::And(V::template ShiftRight32<redShift>(p), V::Set1x32(SixGreenBits ? 0xF800 : 0x7C00));
    return V::Or(V::Or(blue, green), red);
}

template <class V, bool SixGreenBits>
inline int32_t ConvertTo16Bit(int32_t count, const uint8_t* source, uint16_t* destination)
{
    constexpr int32_t n = V::kPixels;
    int32_t i = 0;
    for (; i + 2 * n <= count; i += 2 * n) {
        const Vec<V> words = V::PackDwords(To16Bit<V, SixGreenBits>(V::Load(source + 4 * i)),
                                           To16Bit<V, SixGreenBits>(V::Load(source + 4 * (i + n))));
        V::Store(reinterpret_cast<uint8_t*>(destination + i), words);
    }
    return i;
}

// False when the span is too short or too long for the vector code (the caller fills it with the
// reference, which is memset).
template <class V> inline bool Fill(int32_t count, uint8_t value, uint8_t* destination)
{
    constexpr std::size_t width = sizeof(Vec<V>);
    const std::size_t bytes = std::size_t(count) * 4;
    // Large blocks (a whole scratch buffer cleared in one call) go to the C library: it writes them
    // with string stores that need not read every line before writing it, which register stores
    // must; for rows, which stay in the cache, the register stores are faster than its setup.
    constexpr std::size_t libraryFrom = std::size_t{512} * 1024;
    if (bytes < 2 * width || bytes >= libraryFrom)
        return false;
    // Every byte gets the same value, so overlapping stores are harmless: one unaligned store for
    // the head, aligned ones from the next register boundary, one unaligned store for the end.
    const Vec<V> v = V::Set1x8(static_cast<int8_t>(value));
    uint8_t* const end = destination + bytes;
    V::Store(destination, v);
    uint8_t* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(destination) + width) & ~uintptr_t{width - 1});
    for (; p + 4 * width <= end; p += 4 * width) {
        V::StoreAligned(p, v);
        V::StoreAligned(p + width, v);
        V::StoreAligned(p + 2 * width, v);
        V::StoreAligned(p + 3 * width, v);
    }
    for (; p + width <= end; p += width)
        V::StoreAligned(p, v);
    V::Store(end - width, v);
    return true;
}

template <class V>
inline int32_t AddPerChannel(int32_t count, uint8_t* pixels, int32_t red, int32_t green, int32_t blue)
{
    // Offsets lie within ±255 of a byte, so every sum fits a signed lane and the saturating pack
    // clamps it.
    const Vec<V> offsets =
        V::Lanes16(static_cast<int16_t>(blue), static_cast<int16_t>(green), static_cast<int16_t>(red), 0);
    return RunBlocks<V>(count, pixels, [&](int32_t i) {
        const Vec<V> p = V::Load(pixels + 4 * i);
        return V::PackU16(V::Add16(Low<V>(p), offsets), V::Add16(High<V>(p), offsets));
    });
}

// Within 0 to 1; NaN and -0 become 0.
template <class V> inline typename V::VecD ClampUnit(typename V::VecD x)
{
    x = V::SelectD(V::GreaterD(x, V::Set1D(0.0)), x, V::Set1D(0.0));
    return V::SelectD(V::GreaterD(x, V::Set1D(1.0)), V::Set1D(1.0), x);
}

// A pixel's hue (degrees, 0 to 360), saturation and value from its colours (0 to 1), each held in
// single precision as the reference holds them.
template <class V>
inline void ToHSV(typename V::VecD r, typename V::VecD g, typename V::VecD b, typename V::VecD& h, typename V::VecD& s,
                  typename V::VecD& v)
{
    using D = typename V::VecD;
    const D zero = V::Set1D(0.0);
    const D full = V::Set1D(360.0);
    v = V::MaxD(r, V::MaxD(g, b));
    const D delta = V::SubD(v, V::MinD(r, V::MinD(g, b)));
    const D valueZero = V::EqualD(v, zero);
    s = V::SelectD(valueZero, zero, V::ToSingleD(V::DivD(delta, v)));
    // The sector is (k + (v - a) / delta) - (v - c) / delta: bc - gc where red is the largest,
    // 2 + rc - bc where green is, 4 + gc - rc otherwise (xc being (v - x) / delta), in the
    // reference's order of operations; two divisions instead of three.
    const D redLargest = V::EqualD(r, v);
    const D greenLargest = V::EqualD(g, v);
    const D k = V::SelectD(redLargest, zero, V::SelectD(greenLargest, V::Set1D(2.0), V::Set1D(4.0)));
    const D a = V::SelectD(redLargest, b, V::SelectD(greenLargest, r, g));
    const D c = V::SelectD(redLargest, g, V::SelectD(greenLargest, b, r));
    const D sector = V::SubD(V::AddD(k, V::DivD(V::SubD(v, a), delta)), V::DivD(V::SubD(v, c), delta));
    h = V::ToSingleD(V::MulD(sector, V::Set1D(60.0)));
    h = V::SelectD(V::LessD(h, zero), V::ToSingleD(V::AddD(h, full)),
                   V::SelectD(V::GreaterD(h, full), V::ToSingleD(V::SubD(h, full)), h));
    // Grey (no saturation) and black have hue 0.
    h = V::SelectD(V::EqualD(s, zero), zero, h);
}

// The colours of a hue, saturation and value, stored over the pixels' colour bytes (byte 3 kept).
template <class V> inline void StoreFromHSV(uint8_t* p, typename V::VecD h, typename V::VecD s, typename V::VecD v)
{
    using D = typename V::VecD;
    const D zero = V::Set1D(0.0);
    const D one = V::Set1D(1.0);
    const D full = V::Set1D(360.0);
    h = V::SelectD(V::GreaterEqualD(h, full), V::ToSingleD(V::SubD(h, full)),
                   V::SelectD(V::LessD(h, zero), V::ToSingleD(V::AddD(h, full)), h));
    const D x = V::MulD(h, V::Set1D(1.0 / 60.0));
    const D whole = V::TruncD(x);
    const D u = V::SubD(x, whole);
    const D pv = V::MulD(v, V::SubD(one, s));
    const D qv = V::MulD(v, V::SubD(one, V::MulD(s, u)));
    const D tv = V::MulD(v, V::SubD(one, V::MulD(s, V::SubD(one, u))));
    const D is1 = V::EqualD(whole, one);
    const D is2 = V::EqualD(whole, V::Set1D(2.0));
    const D is3 = V::EqualD(whole, V::Set1D(3.0));
    const D is4 = V::EqualD(whole, V::Set1D(4.0));
    const D is5 = V::EqualD(whole, V::Set1D(5.0));
    // Sectors 1 to 5 as listed, every other one as sector 0.
    D red = V::SelectD(is1, qv, V::SelectD(is2, pv, V::SelectD(is3, pv, V::SelectD(is4, tv, v))));
    D green = V::SelectD(is1, v, V::SelectD(is2, v, V::SelectD(is3, qv, V::SelectD(is4, pv, V::SelectD(is5, pv, tv)))));
    D blue = V::SelectD(is1, pv, V::SelectD(is2, tv, V::SelectD(is3, v, V::SelectD(is4, v, V::SelectD(is5, qv, pv)))));
    const D grey = V::LessD(s, V::Set1D(0.001));
    red = V::SelectD(grey, v, red);
    green = V::SelectD(grey, v, green);
    blue = V::SelectD(grey, v, blue);

    const D scale = V::Set1D(255.0);
    V::StoreColours(p, V::MulD(red, scale), V::MulD(green, scale), V::MulD(blue, scale));
}

// The hue, saturation and value shift with the reference's arithmetic, step for step: H, S and V
// held in single precision between the steps, each step in double precision. Both branches of
// every choice are computed and the lanes pick theirs.
template <class V>
inline int32_t AdjustHSV(int32_t count, uint8_t* pixels, uint8_t hueShift, float saturationDelta, float valueDelta)
{
    using D = typename V::VecD;
    constexpr int32_t n = V::kDoubles;
    const D full = V::Set1D(360.0);

    // A grey pixel (black and white included) has saturation 0 and hue 0. When the saturation
    // delta leaves that below the grey limit, it comes out grey again, its value shifted: no hue
    // to work out and none to convert back. Grey areas are common, and the start-up benchmark
    // times this kind on greys.
    float greySaturation = 0.0f;
    if (saturationDelta != 0.0f) {
        const float raised = static_cast<float>(0.0 + double(saturationDelta));
        greySaturation = raised > 0.0f ? (raised > 1.0f ? 1.0f : raised) : 0.0f;
    }
    const bool greyStaysGrey = double(greySaturation) < 0.001;

    int32_t i = 0;
    for (; i + n <= count; i += n) {
        uint8_t* p = pixels + 4 * i;
        D r, g, b;
        V::LoadColours(p, 0.003921569f, r, g, b);

        if (greyStaysGrey && V::AllGrey(p)) {
            D grey = b;
            if (valueDelta != 0.0f)
                grey = ClampUnit<V>(V::ToSingleD(V::AddD(grey, V::Set1D(double(valueDelta)))));
            grey = V::MulD(grey, V::Set1D(255.0));
            V::StoreColours(p, grey, grey, grey);
            continue;
        }

        D h, sat, v;
        ToHSV<V>(r, g, b, h, sat, v);
        if (hueShift != 0) {
            // h + shift lies within 0 to 615, so the remainder is one subtraction at most.
            const D shifted = V::AddD(h, V::Set1D(double(hueShift)));
            h = V::ToSingleD(V::SelectD(V::GreaterEqualD(shifted, full), V::SubD(shifted, full), shifted));
        }
        if (saturationDelta != 0.0f)
            sat = ClampUnit<V>(V::ToSingleD(V::AddD(sat, V::Set1D(double(saturationDelta)))));
        if (valueDelta != 0.0f)
            v = ClampUnit<V>(V::ToSingleD(V::AddD(v, V::Set1D(double(valueDelta)))));

        StoreFromHSV<V>(p, h, sat, v);
    }
    return i;
}

} // namespace GFX::vectorspans
