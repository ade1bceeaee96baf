// The vector blends of a source over a destination: by masks, by masks and an opacity, by one weight,
// and the fades over and into a grey. Included through VectorSpans.h.
#pragma once

#include "engine/render/VectorSpanSteps.h"

namespace GFX::vectorspans {

// The maddubs blend of one register: d * (256 - m) + s * m is the same sum as d * 256 + (s - d) * m
// (d * 256 is a whole multiple of 256). With the colour bytes biased to signed (x - 128) and the
// weight pair (m, 256 - m) as unsigned bytes, one multiply-add per byte pair gives that sum - 32768,
// never saturating; shifted down it is the result - 128, packed with signed saturation that cannot
// trigger, then unbiased. A weight of 0 has no such pair: those bytes, and byte 3, keep d.
// `weights`: each pixel's weight on its colour bytes, 0 on byte 3.
template <class V> inline Vec<V> BlendByteWeights(Vec<V> sUnbiased, Vec<V> d, Vec<V> weights)
{
    const Vec<V> toSigned = V::Set1x8(static_cast<int8_t>(0x80));
    const Vec<V> complements = V::Sub8(V::Zero(), weights);
    const Vec<V> s = V::Xor(sUnbiased, toSigned);
    const Vec<V> dSigned = V::Xor(d, toSigned);
    const Vec<V> low = V::template ShiftRightArith16<8>(
        V::MultiplyAddBytes(V::Unpack8Low(weights, complements), V::Unpack8Low(s, dSigned)));
    const Vec<V> high = V::template ShiftRightArith16<8>(
        V::MultiplyAddBytes(V::Unpack8High(weights, complements), V::Unpack8High(s, dSigned)));
    const Vec<V> blended = V::Xor(V::PackS16(low, high), toSigned);
    const Vec<V> untouched = V::Equal8(weights, V::Zero());
    return SelectBytes<V>(untouched, d, blended);
}

template <class V>
inline int32_t BlendMasked(int32_t count, const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const auto blend = [&](int32_t i) {
        if constexpr (V::kHasByteMultiplyAdd) {
            return BlendByteWeights<V>(V::Load(source + 4 * i), V::Load(destination + 4 * i), V::ByteWeights(mask + i));
        } else {
            Vec<V> low, high;
            DoubledWeights<V>(mask + i, low, high);
            return BlendPixels<V>(V::Load(source + 4 * i), V::Load(destination + 4 * i), low, high);
        }
    };
    return RunMasked<V>(
        count, destination, [&](int32_t i) { return MaskBits<V>(V::Load(mask + i)); },
        [&](int32_t i) { return RegisterCoverage<V>(mask + i); }, blend,
        [&](int32_t i) { return OverOpaque<V>(V::Load(source + 4 * i), V::Load(destination + 4 * i)); });
}

// One register of pixels blended with the weight bytes from `weights` on (a pixel each).
template <class V>
inline Vec<V> BlendWeighted(const uint8_t* source, const uint8_t* destination, const uint8_t* weights)
{
    if constexpr (V::kHasByteMultiplyAdd) {
        return BlendByteWeights<V>(V::Load(source), V::Load(destination), V::ByteWeights(weights));
    } else {
        Vec<V> low, high;
        DoubledWeights<V>(weights, low, high);
        return BlendPixels<V>(V::Load(source), V::Load(destination), low, high);
    }
}

// The blend of every pixel with one weight from 1 to 255. With byte multiply-adds: as in the masked
// blend, one weight pair (w, 256 - w) for every byte pair, colours biased to signed, byte 3 kept
// from the destination.
template <class V> class ConstantBlend
{
public:
    explicit ConstantBlend(uint8_t weight)
        : m_toSigned(V::Set1x8(static_cast<int8_t>(0x80))),
          m_weights(V::kHasByteMultiplyAdd
                        ? V::Set1x16(static_cast<int16_t>(weight | ((256 - weight) << 8)))
                        : V::Lanes16(static_cast<int16_t>(2 * weight), static_cast<int16_t>(2 * weight),
                                     static_cast<int16_t>(2 * weight), 0))
    {
    }

    Vec<V> operator()(Vec<V> source, Vec<V> d) const
    {
        if constexpr (V::kHasByteMultiplyAdd) {
            const Vec<V> s = V::Xor(source, m_toSigned);
            const Vec<V> dSigned = V::Xor(d, m_toSigned);
            const Vec<V> low =
                V::template ShiftRightArith16<8>(V::MultiplyAddBytes(m_weights, V::Unpack8Low(s, dSigned)));
            const Vec<V> high =
                V::template ShiftRightArith16<8>(V::MultiplyAddBytes(m_weights, V::Unpack8High(s, dSigned)));
            return KeepByte3<V>(V::Xor(V::PackS16(low, high), m_toSigned), d);
        } else {
            return BlendPixels<V>(source, d, m_weights, m_weights);
        }
    }

private:
    Vec<V> m_toSigned;
    Vec<V> m_weights;
};

// The opacity blend is the masked blend with the weights (m * opacity) >> 8. Runs of mask 0 are
// skipped and runs of mask 255 share one weight, both found from the masks as in the masked blend;
// the other weights are worked out for a stretch of the span at a time into a small buffer, which
// stays in the first-level cache.
template <class V>
inline int32_t BlendMaskedOpacity(int32_t count, const uint8_t* source, uint8_t* destination, const uint8_t* mask,
                                  int32_t opacityValue)
{
    // At full opacity the weight is the mask byte itself.
    if (opacityValue == 256)
        return BlendMasked<V>(count, source, destination, mask);
    // Outside 0 to 256 the reference's arithmetic is left to the reference.
    if (opacityValue < 0 || opacityValue > 256)
        return 0;
    // Every weight is at most the one under mask 255; when that is 0, nothing changes.
    const auto opaqueWeight = static_cast<uint8_t>((255 * opacityValue) >> 8);
    if (opaqueWeight == 0)
        return count;
    const ConstantBlend<V> opaqueBlend(opaqueWeight);
    constexpr int32_t stretch = 512;
    constexpr int32_t width = static_cast<int32_t>(sizeof(Vec<V>));
    static_assert(stretch % (4 * V::kPixels) == 0 && stretch % width == 0);
    alignas(Vec<V>) uint8_t weights[stretch];
    // m * opacity is at most 255 * 255 here: the low 16 bits are the whole product.
    const Vec<V> opacity = V::Set1x16(static_cast<int16_t>(opacityValue));
    int32_t done = 0;
    while (done < count) {
        const int32_t pixels = count - done < stretch ? count - done : stretch;
        const uint8_t* const masks = mask + done;
        const uint8_t* const sources = source + 4 * std::size_t(done);
        uint8_t* const destinations = destination + 4 * std::size_t(done);
        int32_t k = 0;
        for (; k + width <= pixels; k += width) {
            // Only the weights of mixed registers are read: empty ones are not blended at all, and
            // opaque ones share the weight under mask 255.
            const Vec<V> m = V::Load(masks + k);
            if (V::AllZero(m) || V::AllOnes(m))
                continue;
            const Vec<V> low = V::template ShiftRight16<8>(V::MulLow16(Low<V>(m), opacity));
            const Vec<V> high = V::template ShiftRight16<8>(V::MulLow16(High<V>(m), opacity));
            V::StoreAligned(weights + k, V::PackU16(low, high));
        }
        for (; k < pixels; ++k)
            weights[k] = static_cast<uint8_t>((masks[k] * opacityValue) >> 8);
        const int32_t blended = RunMasked<V>(
            pixels, destinations, [&](int32_t i) { return MaskBits<V>(V::Load(masks + i)); },
            [&](int32_t i) { return RegisterCoverage<V>(masks + i); },
            [&](int32_t i) { return BlendWeighted<V>(sources + 4 * i, destinations + 4 * i, weights + i); },
            [&](int32_t i) { return opaqueBlend(V::Load(sources + 4 * i), V::Load(destinations + 4 * i)); });
        done += blended;
        if (blended < pixels)
            break;
    }
    return done;
}

template <class V>
inline int32_t BlendConstant(int32_t count, const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    // Weight 0 changes nothing.
    if (alpha == 0)
        return count;
    const ConstantBlend<V> blend(alpha);
    return RunBlocks<V>(count, destination,
                        [&](int32_t i) { return blend(V::Load(source + 4 * i), V::Load(destination + 4 * i)); });
}

// Every byte x becomes (x * k) >> 8, with k from 0 to 256 for each byte of a pixel (`factors`, one
// 16-bit lane a byte). The byte unpacked into the high half of a lane makes the unsigned high half of
// the product (x << 8) * k exactly that: a fade to or from black in five operations a register.
template <class V> inline Vec<V> ScaleBytes(Vec<V> x, Vec<V> factors)
{
    const Vec<V> low = V::MulHighU16(V::Unpack8Low(V::Zero(), x), factors);
    const Vec<V> high = V::MulHighU16(V::Unpack8High(V::Zero(), x), factors);
    return V::PackU16(low, high);
}

// The fade from black (or any grey) to a picture: the source blended over a ground of the grey, which
// byte 3 takes. The destination is only written.
template <class V>
inline int32_t BlendOverGrey(int32_t count, const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey)
{
    const Vec<V> ground = V::Set1x8(static_cast<int8_t>(grey));
    // Weight 0 leaves the ground alone (and has no byte weight pair of its own).
    if (alpha == 0)
        return RunBlocks<V>(count, destination, [&](int32_t) { return ground; });
    // Over black the blend is the colour scaled by the weight, and byte 3 is 0.
    if (grey == 0) {
        const Vec<V> factors = V::Lanes16(alpha, alpha, alpha, int16_t{0});
        return RunBlocks<V>(count, destination,
                            [&](int32_t i) { return ScaleBytes<V>(V::Load(source + 4 * i), factors); });
    }
    const ConstantBlend<V> blend(alpha);
    return RunBlocks<V>(count, destination, [&](int32_t i) { return blend(V::Load(source + 4 * i), ground); });
}

// The fade of a picture to the grey: the grey blended over the destination, whose byte 3 stays.
template <class V> inline int32_t BlendGreyInto(int32_t count, uint8_t* destination, uint8_t alpha, uint8_t grey)
{
    if (alpha == 0)
        return count;
    // Black blended in scales the colour by 256 - weight; byte 3 is scaled by 256, which keeps it.
    if (grey == 0) {
        const auto keep = static_cast<int16_t>(256 - alpha);
        const Vec<V> factors = V::Lanes16(keep, keep, keep, int16_t{256});
        return RunBlocks<V>(count, destination,
                            [&](int32_t i) { return ScaleBytes<V>(V::Load(destination + 4 * i), factors); });
    }
    const Vec<V> ground = V::Set1x8(static_cast<int8_t>(grey));
    const ConstantBlend<V> blend(alpha);
    return RunBlocks<V>(count, destination, [&](int32_t i) { return blend(ground, V::Load(destination + 4 * i)); });
}

} // namespace GFX::vectorspans
