// The vector routines that mix two pictures or a picture and a destination: the added light, the
// masked cross-fade, the interpolation, the saturated adds and the multiplication. Included through
// VectorSpans.h.
#pragma once

#include "engine/render/VectorSpanBlends.h"
#include "engine/render/VectorSpanSteps.h"

namespace GFX::vectorspans {

// The sum of the three colour bytes of every pixel, one 32-bit lane a pixel.
template <class V> inline Vec<V> ColourSums(Vec<V> source)
{
    if constexpr (V::kHasByteMultiplyAdd) {
        // Blue + green and red + 0 in 16-bit lanes, then the two added.
        const Vec<V> pairs = V::MultiplyAddBytes(source, V::Set1x32(0x00010101));
        return V::MultiplyAddWords(pairs, V::Set1x16(1));
    } else {
        const Vec<V> byteMask = V::Set1x32(0xFF);
        return V::Add32(V::Add32(V::And(source, byteMask), V::And(V::template ShiftRight32<8>(source), byteMask)),
                        V::And(V::template ShiftRight32<16>(source), byteMask));
    }
}

// The darkening weight of every source pixel: the attenuation table's entry for the sum of its
// colour bytes, computed with the table's own single precision steps, which give every entry
// exactly (a test compares all of them). A black pixel comes out at 256, which changes nothing,
// where the table's byte has wrapped to 0. trunc((1 - x) * 256) is trunc(256 - x * 256) in single
// precision too, as scaling by a power of two commutes with the rounding; so is x * 256 with x the
// rounded sqrt(sum) * 0.02, one multiplication by 0.02 * 256.
template <class V> inline Vec<V> LightWeights(Vec<V> source)
{
    const auto scaled = V::MulF(V::SqrtF(V::ToFloat(ColourSums<V>(source))), V::Set1F(0.02f * 256.0f));
    return V::TruncToInt(V::SubF(V::Set1F(256.0f), scaled));
}

// Pixels split into their even bytes (blue, red) and odd bytes (green, byte 3), each in the low
// half of a 16-bit lane: the arithmetic then needs no unpacking and no packing, and joining the
// halves back is one shift and one or.
template <class V> inline Vec<V> EvenBytes(Vec<V> pixels)
{
    return V::And(pixels, V::Set1x16(0x00FF));
}

template <class V> inline Vec<V> OddBytes(Vec<V> pixels)
{
    return V::template ShiftRight16<8>(pixels);
}

template <class V> inline Vec<V> JoinBytes(Vec<V> even, Vec<V> odd)
{
    return V::Or(even, V::template ShiftLeft16<8>(odd));
}

// A value below 65536 in the low half of every 32-bit lane onto both halves.
template <class V> inline Vec<V> BothHalves(Vec<V> lowHalf)
{
    return V::Or(lowHalf, V::template ShiftLeft32<16>(lowHalf));
}

template <class V> inline int32_t AddLight(int32_t count, const uint8_t* source, uint8_t* destination)
{
    // `light`: the source's colour bytes (byte 3 cleared).
    const auto lit = [&](Vec<V> light, int32_t i) {
        const Vec<V> t = LightWeights<V>(light);
        // t on blue and red; t on green and 256 on byte 3, which then keeps its value.
        const Vec<V> tEven = BothHalves<V>(t);
        const Vec<V> tOdd = V::Or(t, V::Set1x32(256 << 16));
        const Vec<V> d = V::Load(destination + 4 * i);
        // d * t is at most 255 * 256: the low 16 bits are the whole product, and its high byte is
        // (d * t) >> 8 already in the odd byte's place.
        const Vec<V> even = V::template ShiftRight16<8>(V::MulLow16(EvenBytes<V>(d), tEven));
        const Vec<V> odd = V::And(V::MulLow16(OddBytes<V>(d), tOdd), V::Set1x16(static_cast<int16_t>(0xFF00)));
        // The saturating byte addition is the clamp to 255.
        return V::AddSaturateU8(V::Or(even, odd), light);
    };
    // A black source pixel leaves its destination as it is, and light sources are mostly black
    // around their glows: black groups of four registers are skipped, and at the rim of a glow
    // the black registers of a group.
    constexpr int32_t n = V::kPixels;
    const Vec<V> colour = ColourBytes<V>();
    const auto light = [&](int32_t i) { return V::And(V::Load(source + 4 * i), colour); };
    int32_t i = 0;
    for (; i + 4 * n <= count; i += 4 * n) {
        const Vec<V> l0 = light(i);
        const Vec<V> l1 = light(i + n);
        const Vec<V> l2 = light(i + 2 * n);
        const Vec<V> l3 = light(i + 3 * n);
        if (V::AllZero(V::Or(V::Or(l0, l1), V::Or(l2, l3))))
            continue;
        if (!V::AllZero(l0))
            V::Store(destination + 4 * i, lit(l0, i));
        if (!V::AllZero(l1))
            V::Store(destination + 4 * (i + n), lit(l1, i + n));
        if (!V::AllZero(l2))
            V::Store(destination + 4 * (i + 2 * n), lit(l2, i + 2 * n));
        if (!V::AllZero(l3))
            V::Store(destination + 4 * (i + 3 * n), lit(l3, i + 3 * n));
    }
    for (; i + n <= count; i += n) {
        const Vec<V> l = light(i);
        if (!V::AllZero(l))
            V::Store(destination + 4 * i, lit(l, i));
    }
    return i;
}

// The masked cross-fade with byte multiply-adds (opacity 1 to 255, so both weights fit a byte):
// colours and masks biased to signed as in BlendMasked. The mixed weights of four registers of
// pixels come from one register of each mask, worked out once and handed out a register at a time.
//
// The mix of the colours is not packed back into bytes before it is laid over the destination: the
// multiply-add leaves each mixed colour - 128 in the high byte of its 16-bit lane (the low byte is
// the remainder of the division by 256), so one byte select that puts the destination's byte into
// the low byte makes the (destination, mix) pair of the second multiply-add. For byte 3 the pair is
// the destination's byte twice, weighed 128 and 128, which gives it back unchanged.
template <class V> class CrossFadeBytes
{
public:
    CrossFadeBytes(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination, int32_t opacityValue)
        : m_sourceA(sourceA), m_sourceB(sourceB), m_destination(destination),
          m_opacityPair(V::Set1x16(static_cast<int16_t>(opacityValue | ((256 - opacityValue) << 8)))),
          m_onlyAWeight(static_cast<uint8_t>((255 * opacityValue) >> 8)),
          m_onlyBWeight(static_cast<uint8_t>((255 * (256 - opacityValue)) >> 8)),
          m_onlyAPairs(ConstantPairs(m_onlyAWeight)), m_onlyBPairs(ConstantPairs(m_onlyBWeight))
    {
    }

    // The mixed weight of every pixel from the two masks.
    Vec<V> MixedWeights(Vec<V> a, Vec<V> b) const
    {
        return V::Xor(MixBiased(V::Xor(a, m_toSigned), V::Xor(b, m_toSigned)), m_toSigned);
    }

    // The mix laid over the destination with the weight pairs (256 - w, w) of the low and the high
    // unpacking of the pixel bytes from i on.
    Vec<V> MixOver(int32_t i, Vec<V> d, Vec<V> weightsLow, Vec<V> weightsHigh) const
    {
        const Vec<V> a = V::Xor(V::Load(m_sourceA + 4 * i), m_toSigned);
        const Vec<V> b = V::Xor(V::Load(m_sourceB + 4 * i), m_toSigned);
        const Vec<V> dSigned = V::Xor(d, m_toSigned);
        const Vec<V> mixLow = V::MultiplyAddBytes(m_opacityPair, V::Unpack8Low(a, b));
        const Vec<V> mixHigh = V::MultiplyAddBytes(m_opacityPair, V::Unpack8High(a, b));
        const Vec<V> pairsLow = SelectBytes<V>(m_pairSelect, V::Unpack8Low(dSigned, dSigned), mixLow);
        const Vec<V> pairsHigh = SelectBytes<V>(m_pairSelect, V::Unpack8High(dSigned, dSigned), mixHigh);
        const Vec<V> low = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weightsLow, pairsLow));
        const Vec<V> high = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weightsHigh, pairsHigh));
        return V::Xor(V::PackS16(low, high), m_toSigned);
    }

    // `weights`: the mixed weight of each pixel on its colour bytes, 0 on byte 3. A weight of 0 has
    // no pair (256 does not fit a byte): those bytes, and byte 3, keep d.
    Vec<V> Blend(int32_t i, Vec<V> weights) const
    {
        const Vec<V> d = V::Load(m_destination + 4 * i);
        const Vec<V> complements = V::Sub8(V::Zero(), weights);
        const Vec<V> blended = MixOver(i, d, V::Unpack8Low(complements, weights), V::Unpack8High(complements, weights));
        return SelectBytes<V>(V::Equal8(weights, V::Zero()), d, blended);
    }

    // Both masks 255 mix to 255.
    Vec<V> Opaque(int32_t i) const
    {
        const Vec<V> mix = V::Xor(
            MixBiased(V::Xor(V::Load(m_sourceA + 4 * i), m_toSigned), V::Xor(V::Load(m_sourceB + 4 * i), m_toSigned)),
            m_toSigned);
        return OverOpaque<V>(mix, V::Load(m_destination + 4 * i));
    }

    // Register K of the group from pixel i, on the edge of a shape: on its own.
    template <int K> void One(int32_t i, GroupBits bits, Vec<V> weights) const
    {
        const int32_t at = i + K * V::kPixels;
        switch (RegisterCoverage<V>(bits, K)) {
        case Coverage::Empty:
            break;
        case Coverage::Opaque:
            V::Store(m_destination + 4 * at, Opaque(at));
            break;
        case Coverage::Mixed:
            V::Store(m_destination + 4 * at, Blend(at, V::template WeightsOfRegister<K>(weights)));
            break;
        }
    }

    // One picture's shape where the other has none: every pixel of the group from i has that picture's
    // weight under mask 255.
    void OnlyOne(int32_t i, bool onlyA) const
    {
        // A weight of 0 changes nothing.
        if ((onlyA ? m_onlyAWeight : m_onlyBWeight) == 0)
            return;
        const Vec<V> pairs = onlyA ? m_onlyAPairs : m_onlyBPairs;
        auto constant = [&](int32_t at) { return MixOver(at, V::Load(m_destination + 4 * at), pairs, pairs); };
        StoreGroupOfFour<V>(m_destination, i, V::kPixels, constant);
    }

private:
    // (x * f + y * (256 - f)) >> 8 - 128 of every byte pair, x and y already biased, in byte order.
    Vec<V> MixBiased(Vec<V> x, Vec<V> y) const
    {
        const Vec<V> low = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(m_opacityPair, V::Unpack8Low(x, y)));
        const Vec<V> high = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(m_opacityPair, V::Unpack8High(x, y)));
        return V::PackS16(low, high);
    }

    // The weight pairs of one weight from 1 to 255 on the colour bytes, and 128 and 128 on byte 3.
    static Vec<V> ConstantPairs(uint8_t weight)
    {
        const auto pair = static_cast<int16_t>((256 - weight) | (weight << 8));
        return V::Lanes16(pair, pair, pair, static_cast<int16_t>(0x8080));
    }

    const uint8_t* m_sourceA;
    const uint8_t* m_sourceB;
    uint8_t* m_destination;
    const Vec<V> m_toSigned = V::Set1x8(static_cast<int8_t>(0x80));
    const Vec<V> m_opacityPair;
    // The destination's byte into the low byte of every lane, and into both of byte 3's lane.
    const Vec<V> m_pairSelect = V::Lanes16(int16_t{0x00FF}, int16_t{0x00FF}, int16_t{0x00FF}, int16_t{-1});
    const uint8_t m_onlyAWeight;
    const uint8_t m_onlyBWeight;
    const Vec<V> m_onlyAPairs;
    const Vec<V> m_onlyBPairs;
};

template <class V>
inline int32_t CrossFadeMaskedBytes(int32_t count, const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                    const uint8_t* maskA, const uint8_t* maskB, int32_t opacityValue)
{
    constexpr int32_t n = V::kPixels;
    const CrossFadeBytes<V> fade(sourceA, sourceB, destination, opacityValue);
    const auto opaque = [&](int32_t at) { return fade.Opaque(at); };
    int32_t i = 0;
    for (; i + 4 * n <= count; i += 4 * n) {
        const Vec<V> a = V::Load(maskA + i);
        const Vec<V> b = V::Load(maskB + i);
        const GroupBits bits = MaskBits<V>(a, b);
        if (bits.empty == kGroupBits<V>)
            continue;
        if (bits.opaque == kGroupBits<V>) {
            StoreGroupOfFour<V>(destination, i, n, opaque);
            continue;
        }
        // One picture's shape where the other has none: the commonest group but the empty and the
        // opaque one.
        const bool onlyA = V::AllZero(b) && V::AllOnes(a);
        if (onlyA || (V::AllZero(a) && V::AllOnes(b))) {
            fade.OnlyOne(i, onlyA);
            continue;
        }
        const Vec<V> weights = fade.MixedWeights(a, b);
        if (!AnyRegisterFull<V>(bits.empty) && !AnyRegisterFull<V>(bits.opaque)) {
            const Vec<V> p0 = fade.Blend(i, V::template WeightsOfRegister<0>(weights));
            const Vec<V> p1 = fade.Blend(i + n, V::template WeightsOfRegister<1>(weights));
            const Vec<V> p2 = fade.Blend(i + 2 * n, V::template WeightsOfRegister<2>(weights));
            const Vec<V> p3 = fade.Blend(i + 3 * n, V::template WeightsOfRegister<3>(weights));
            V::Store(destination + 4 * i, p0);
            V::Store(destination + 4 * (i + n), p1);
            V::Store(destination + 4 * (i + 2 * n), p2);
            V::Store(destination + 4 * (i + 3 * n), p3);
            continue;
        }
        fade.template One<0>(i, bits, weights);
        fade.template One<1>(i, bits, weights);
        fade.template One<2>(i, bits, weights);
        fade.template One<3>(i, bits, weights);
    }
    for (; i + n <= count; i += n) {
        if (MasksEmpty<V>(maskA + i, n) && MasksEmpty<V>(maskB + i, n))
            continue;
        const Vec<V> weights = fade.MixedWeights(V::LoadWeights(maskA + i), V::LoadWeights(maskB + i));
        V::Store(destination + 4 * i, fade.Blend(i, V::template WeightsOfRegister<0>(weights)));
    }
    return i;
}

template <class V>
inline int32_t CrossFadeMasked(int32_t count, const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                               const uint8_t* maskA, const uint8_t* maskB, int32_t opacityValue)
{
    // At the ends the mix is one image through its own mask: the plain masked blend.
    if (opacityValue == 256)
        return BlendMasked<V>(count, sourceA, destination, maskA);
    if (opacityValue == 0)
        return BlendMasked<V>(count, sourceB, destination, maskB);
    if constexpr (V::kHasByteMultiplyAdd)
        return CrossFadeMaskedBytes<V>(count, sourceA, sourceB, destination, maskA, maskB, opacityValue);
    // (a * f + b * (256 - f)) >> 8 is b + (((a - b) * f) >> 8): a blend with weight f, for the
    // masks as for the colours. The mixed weight is worked out one 32-bit lane a pixel, its upper
    // half kept 0 by a 0 multiplier there, which is then the weight of byte 3 in the odd lanes.
    const Vec<V> opacityLanes = V::Set1x16(static_cast<int16_t>(2 * opacityValue));
    const Vec<V> opacityLow = V::Set1x32(2 * opacityValue);
    return RunBlocks<V>(
        count, destination,
        [&](int32_t i) {
            const Vec<V> weight = BlendWords<V>(V::WeightDwords(maskA + i), V::WeightDwords(maskB + i), opacityLow);
            const Vec<V> weightOdd = V::Add16(weight, weight);
            const Vec<V> weightEven = BothHalves<V>(weightOdd);
            const Vec<V> a = V::Load(sourceA + 4 * i);
            const Vec<V> b = V::Load(sourceB + 4 * i);
            const Vec<V> d = V::Load(destination + 4 * i);
            const Vec<V> mixEven = BlendWords<V>(EvenBytes<V>(a), EvenBytes<V>(b), opacityLanes);
            const Vec<V> mixOdd = BlendWords<V>(OddBytes<V>(a), OddBytes<V>(b), opacityLanes);
            return JoinBytes<V>(BlendWords<V>(mixEven, EvenBytes<V>(d), weightEven),
                                BlendWords<V>(mixOdd, OddBytes<V>(d), weightOdd));
        },
        [&](int32_t i, int32_t pixels) {
            return MasksEmpty<V>(maskA + i, pixels) && MasksEmpty<V>(maskB + i, pixels);
        });
}

template <class V>
inline int32_t Lerp(int32_t count, const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output,
                    int32_t opacityValue)
{
    if constexpr (V::kHasByteMultiplyAdd) {
        // At the ends the mix is one of the images.
        if (opacityValue == 256 || opacityValue == 0) {
            const uint8_t* const image = opacityValue == 256 ? sourceA : sourceB;
            return RunBlocks<V>(count, output, [&](int32_t i) {
                return KeepByte3<V>(V::Load(image + 4 * i), V::Load(output + 4 * i));
            });
        }
        // Between them both weights fit a byte: with the colours biased to signed (x - 128), one
        // multiply-add per byte pair gives a * f + b * (256 - f) - 32768, which never saturates;
        // shifted down it is the mix - 128, packed with a signed saturation that cannot trigger.
        const Vec<V> toSigned = V::Set1x8(static_cast<int8_t>(0x80));
        const Vec<V> weights = V::Set1x16(static_cast<int16_t>(opacityValue | ((256 - opacityValue) << 8)));
        return RunBlocks<V>(count, output, [&](int32_t i) {
            const Vec<V> a = V::Xor(V::Load(sourceA + 4 * i), toSigned);
            const Vec<V> b = V::Xor(V::Load(sourceB + 4 * i), toSigned);
            const Vec<V> low = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weights, V::Unpack8Low(a, b)));
            const Vec<V> high = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weights, V::Unpack8High(a, b)));
            return KeepByte3<V>(V::Xor(V::PackS16(low, high), toSigned), V::Load(output + 4 * i));
        });
    } else {
        const Vec<V> opacity = V::Set1x16(static_cast<int16_t>(2 * opacityValue));
        return RunBlocks<V>(count, output, [&](int32_t i) {
            const Vec<V> mix = BlendPixels<V>(V::Load(sourceA + 4 * i), V::Load(sourceB + 4 * i), opacity, opacity);
            return KeepByte3<V>(mix, V::Load(output + 4 * i));
        });
    }
}

template <class V>
inline int32_t AddSaturatedScaled(int32_t count, const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    const Vec<V> k = V::Set1x16(factor);
    return RunBlocks<V>(count, destination, [&](int32_t i) {
        // Source bytes unpacked into the high byte of each lane: the unsigned high half of
        // (s << 8) * k is (s * k) >> 8.
        const Vec<V> s = V::Load(source + 4 * i);
        const Vec<V> low = V::MulHighU16(V::Unpack8Low(V::Zero(), s), k);
        const Vec<V> high = V::MulHighU16(V::Unpack8High(V::Zero(), s), k);
        const Vec<V> add = V::And(V::PackU16(low, high), ColourBytes<V>());
        return V::AddSaturateU8(V::Load(destination + 4 * i), add);
    });
}

template <class V> inline int32_t AddSaturated(int32_t count, const uint8_t* source, uint8_t* destination)
{
    return RunBlocks<V>(count, destination, [&](int32_t i) {
        return V::AddSaturateU8(V::Load(destination + 4 * i), V::And(V::Load(source + 4 * i), ColourBytes<V>()));
    });
}

template <class V> inline int32_t Multiply(int32_t count, const uint8_t* source, uint8_t* destination)
{
    return RunBlocks<V>(count, destination, [&](int32_t i) {
        const Vec<V> s = V::Load(source + 4 * i);
        const Vec<V> d = V::Load(destination + 4 * i);
        const Vec<V> low = V::MulHighU16(V::Unpack8Low(V::Zero(), s), Low<V>(d));
        const Vec<V> high = V::MulHighU16(V::Unpack8High(V::Zero(), s), High<V>(d));
        return KeepByte3<V>(V::PackU16(low, high), d);
    });
}

} // namespace GFX::vectorspans
