// The vector routine sets' one body: every operation written once over a small traits type V that
// names a register of V::kPixels pixels and the handful of instructions the body needs. Each
// instruction set includes this file into its own source, compiled for that set alone, with its
// traits; so the SSE2 and AVX2 sets run the same steps and give the same bytes (the reference's,
// byte 3 included).
//
// Include it after <cstdint> and <cstring>, and in a source compiled for wider instructions only
// after switching them on: everything here is a template on V, so each set gets its own copies and
// nothing compiled for one set can reach the other.
//
// The traits give: Vec, kPixels; Load, Store, StoreAligned, Zero, Set1x8, Set1x16, Set1x32,
// Lanes16(c0, c1, c2, c3) (the four values on the four channels of every pixel); And, Or, AndNot,
// Xor; Unpack8Low/High(a, b) (bytes of a and b interleaved into 16-bit lanes: low lanes hold the
// low byte from a); Add8, AddSaturateU8, SubSaturateU8, MinU8, Equal8; Add16, Sub16, ShiftLeft16<n>,
// ShiftRight16<n>, ShiftRightArith16<n>, MulHigh16, MulHighU16, MulLow16; PackU16, PackS16;
// ShiftRight32<n>, ShiftLeft32<n>, Add32, Equal32; WeightDwords (one weight byte a pixel as a
// 32-bit value a pixel); PackDwords (two registers of 32-bit values below 65536 to one of
// words, in pixel order); AllZero, AllOnes; ByteSigns (the top bit of every byte, byte 0 in bit 0); SpreadBytes (one
// weight byte a pixel onto the channel lanes of the low and high unpack, 0 on channel 3); SpreadDwords (one 32-bit
// value below 65536 a pixel likewise, with a given value on channel 3); single precision, one pixel a 32-bit lane:
// ToFloat, TruncToInt, Set1F, SubF, MulF, SqrtF; double precision, one pixel a 64-bit lane, kDoubles
// pixels at a time: VecD, LoadColours (bytes 2, 1, 0 times a single precision factor, each rounded to
// single precision), StoreColours (bytes 2, 1, 0 from three values truncated toward zero, byte 3
// kept), Set1D, AddD, SubD, MulD, DivD, MaxD, MinD, TruncD (toward zero), ToSingleD (rounded to
// single precision, as a double), EqualD, LessD, GreaterD, GreaterEqualD, SelectD(mask, a, b) and
// AllGrey (whether the kDoubles pixels from there all have three equal colour bytes). Optional:
// kHasByteSelect with SelectBytes(which, chosen, other); kHasByteMultiplyAdd with ByteWeights (one
// weight byte a pixel onto its colour bytes, 0 on byte 3), MultiplyAddBytes, MultiplyAddWords,
// LoadWeights (the weight bytes of one register of pixels, in the low bytes) and
// WeightsOfRegister<k> (of weight bytes in pixel order, those of the k-th register of pixels as
// ByteWeights gives them).
#pragma once

namespace GFX::vectorspans {

template <class V> using Vec = typename V::Vec;

template <class V> inline Vec<V> Byte3Bytes()
{
    return V::Set1x32(static_cast<int32_t>(0xFF000000u));
}

template <class V> inline Vec<V> ColourBytes()
{
    return V::Set1x32(0x00FFFFFF);
}

// The bytes of `chosen` where `which` has all bits set, the bytes of `other` where it has none.
template <class V> inline Vec<V> SelectBytes(Vec<V> which, Vec<V> chosen, Vec<V> other)
{
    if constexpr (V::kHasByteSelect)
        return V::SelectBytes(which, chosen, other);
    else
        return V::Or(V::And(which, chosen), V::AndNot(which, other));
}

// Keeps byte 3 of `old` under the colour bytes of `fresh`.
template <class V> inline Vec<V> KeepByte3(Vec<V> fresh, Vec<V> old)
{
    return SelectBytes<V>(Byte3Bytes<V>(), old, fresh);
}

template <class V> inline Vec<V> Low(Vec<V> bytes)
{
    return V::Unpack8Low(bytes, V::Zero());
}

template <class V> inline Vec<V> High(Vec<V> bytes)
{
    return V::Unpack8High(bytes, V::Zero());
}

// d + (((s - d) * w) >> 8) with the flooring shift, given 2w (0 to 512): (s - d) << 7 fits a
// signed lane, and the signed high half of (s - d) * 128 * 2w is exactly ((s - d) * w) >> 8.
template <class V> inline Vec<V> BlendWords(Vec<V> s, Vec<V> d, Vec<V> doubledWeight)
{
    return V::Add16(d, V::MulHigh16(V::template ShiftLeft16<7>(V::Sub16(s, d)), doubledWeight));
}

template <class V> inline Vec<V> BlendPixels(Vec<V> s, Vec<V> d, Vec<V> weightLow, Vec<V> weightHigh)
{
    return V::PackU16(BlendWords<V>(Low<V>(s), Low<V>(d), weightLow),
                      BlendWords<V>(High<V>(s), High<V>(d), weightHigh));
}

template <class V> inline void DoubledWeights(const uint8_t* weights, Vec<V>& low, Vec<V>& high)
{
    V::SpreadBytes(weights, low, high);
    low = V::Add16(low, low);
    high = V::Add16(high, high);
}

// Whether the weight bytes of `pixels` pixels from `masks` are all 0.
template <class V> inline bool MasksEmpty(const uint8_t* masks, int32_t pixels)
{
    if (pixels == 4 * V::kPixels)
        return V::AllZero(V::Load(masks));
    uint64_t bits = 0;
    std::memcpy(&bits, masks, std::size_t(pixels));
    return bits == 0;
}

template <class V> struct NeverEmpty
{
    bool operator()(int32_t, int32_t) const { return false; }
};

// Four registers of pixels from index i on: all four are computed before any is stored.
template <class V, class Block> inline void StoreGroupOfFour(uint8_t* destination, int32_t i, int32_t n, Block& block)
{
    const Vec<V> p0 = block(i);
    const Vec<V> p1 = block(i + n);
    const Vec<V> p2 = block(i + 2 * n);
    const Vec<V> p3 = block(i + 3 * n);
    V::Store(destination + 4 * i, p0);
    V::Store(destination + 4 * (i + n), p1);
    V::Store(destination + 4 * (i + 2 * n), p2);
    V::Store(destination + 4 * (i + 3 * n), p3);
}

// Runs `block` (pixel index -> the new pixels from there) over the span one register at a time,
// four at once with their stores after all four are computed, and skips groups that `isEmpty`
// (first pixel, pixel count) says would not change. Returns the first pixel left for the reference
// code (fewer than V::kPixels).
template <class V, class Block, class IsEmpty = NeverEmpty<V>>
inline int32_t RunBlocks(int32_t count, uint8_t* destination, Block block, IsEmpty isEmpty = {})
{
    constexpr int32_t n = V::kPixels;
    int32_t i = 0;
    for (; i + 4 * n <= count; i += 4 * n) {
        if (isEmpty(i, 4 * n))
            continue;
        StoreGroupOfFour<V>(destination, i, n, block);
    }
    for (; i + n <= count; i += n)
        if (!isEmpty(i, n))
            V::Store(destination + 4 * i, block(i));
    return i;
}

// The weight bytes of one register of pixels as one number, and that number when all are 255.
template <class V> inline uint64_t RegisterMasks(const uint8_t* masks)
{
    uint64_t bits = 0;
    std::memcpy(&bits, masks, std::size_t(V::kPixels));
    return bits;
}

template <class V>
constexpr uint64_t kOpaqueRegister = V::kPixels == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * V::kPixels)) - 1;

// d + (((s - d) * 255) >> 8) of every colour byte: s less 1 where s is above d, s elsewhere (the
// floored shift of (s - d) * 255 is s - d - 1 for s > d and s - d otherwise). Byte 3 keeps d. So
// a weight of 255 needs no multiplication.
template <class V> inline Vec<V> OverOpaque(Vec<V> s, Vec<V> d)
{
    // The saturating difference is 0 exactly where s is not above d: capped at 1 it is the 1 to take.
    const Vec<V> above = V::MinU8(V::SubSaturateU8(s, d), V::Set1x8(1));
    return KeepByte3<V>(V::Sub8(s, above), d);
}

// How a run of pixels is covered by its masks.
enum class Coverage
{
    Empty,  // all 0: the destination stays
    Opaque, // all 255
    Mixed,
};

template <class V> inline Coverage RegisterCoverage(const uint8_t* masks)
{
    const uint64_t bits = RegisterMasks<V>(masks);
    return bits == 0 ? Coverage::Empty : (bits == kOpaqueRegister<V> ? Coverage::Opaque : Coverage::Mixed);
}

// The masks of a group of four registers of pixels, one bit a pixel: those whose masks are all 0,
// those whose masks are all 255.
struct GroupBits
{
    uint32_t empty;
    uint32_t opaque;
};

template <class V> inline GroupBits MaskBits(Vec<V> masks)
{
    return {V::ByteSigns(V::Equal8(masks, V::Zero())), V::ByteSigns(V::Equal8(masks, V::Set1x8(-1)))};
}

template <class V> inline GroupBits MaskBits(Vec<V> masksA, Vec<V> masksB)
{
    return {V::ByteSigns(V::Equal8(V::Or(masksA, masksB), V::Zero())),
            V::ByteSigns(V::Equal8(V::And(masksA, masksB), V::Set1x8(-1)))};
}

template <class V>
constexpr uint32_t kGroupBits = V::kPixels == 8 ? ~uint32_t{0} : (uint32_t{1} << (4 * V::kPixels)) - 1;

// Each register's field of kPixels bits, with one bit at the bottom or the top of every field.
template <class V> constexpr uint32_t FieldBits(uint32_t bit)
{
    uint32_t bits = 0;
    for (int32_t k = 0; k < 4; ++k)
        bits |= bit << (k * V::kPixels);
    return bits;
}

// Whether any register of the group has all its bits set in `bits`: whether the complement has a
// field of zeros (the classic test for a zero byte, on fields of kPixels bits).
template <class V> inline bool AnyRegisterFull(uint32_t bits)
{
    const uint32_t missing = ~bits & kGroupBits<V>;
    constexpr uint32_t low = FieldBits<V>(1);
    constexpr uint32_t high = FieldBits<V>(uint32_t{1} << (V::kPixels - 1));
    return ((missing - low) & ~missing & high) != 0;
}

template <class V> inline Coverage RegisterCoverage(GroupBits bits, int32_t k)
{
    constexpr uint32_t field = (uint32_t{1} << (V::kPixels - 1) << 1) - 1;
    const int32_t shift = k * V::kPixels;
    if (((bits.empty >> shift) & field) == field)
        return Coverage::Empty;
    return ((bits.opaque >> shift) & field) == field ? Coverage::Opaque : Coverage::Mixed;
}

// Runs a masked blend over the span: `blend` (pixel index -> the new pixels of that register) where
// the masks of a register are mixed, `opaque` where they are all 255, nothing where they are all 0;
// `groupBits` gives the mask bits of four registers from a pixel index, `registerCoverage` the
// coverage of one. Game pictures are mostly wholly opaque or wholly transparent: a group of four
// registers is tested at once, and a group on the edge of a shape register by register, so that
// only the registers on the edge itself pay for the blend.
template <class V, class GroupBitsOf, class RegisterCoverageOf, class Blend, class Opaque>
inline int32_t RunMasked(int32_t count, uint8_t* destination, GroupBitsOf groupBits,
                         RegisterCoverageOf registerCoverage, Blend blend, Opaque opaque)
{
    constexpr int32_t n = V::kPixels;
    const auto one = [&](int32_t i, Coverage coverage) {
        switch (coverage) {
        case Coverage::Empty:
            break;
        case Coverage::Opaque:
            V::Store(destination + 4 * i, opaque(i));
            break;
        case Coverage::Mixed:
            V::Store(destination + 4 * i, blend(i));
            break;
        }
    };
    int32_t i = 0;
    for (; i + 4 * n <= count; i += 4 * n) {
        const GroupBits bits = groupBits(i);
        if (bits.empty == kGroupBits<V>)
            continue;
        if (bits.opaque == kGroupBits<V>) {
            StoreGroupOfFour<V>(destination, i, n, opaque);
            continue;
        }
        // Masks without 0 or 255 runs (soft shadows, glows) blend all four at once.
        if (!AnyRegisterFull<V>(bits.empty) && !AnyRegisterFull<V>(bits.opaque)) {
            StoreGroupOfFour<V>(destination, i, n, blend);
            continue;
        }
        one(i, RegisterCoverage<V>(bits, 0));
        one(i + n, RegisterCoverage<V>(bits, 1));
        one(i + 2 * n, RegisterCoverage<V>(bits, 2));
        one(i + 3 * n, RegisterCoverage<V>(bits, 3));
    }
    for (; i + n <= count; i += n)
        one(i, registerCoverage(i));
    return i;
}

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
template <class V>
inline int32_t CrossFadeMaskedBytes(int32_t count, const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                    const uint8_t* maskA, const uint8_t* maskB, int32_t opacityValue)
{
    constexpr int32_t n = V::kPixels;
    const Vec<V> toSigned = V::Set1x8(static_cast<int8_t>(0x80));
    const Vec<V> opacityPair = V::Set1x16(static_cast<int16_t>(opacityValue | ((256 - opacityValue) << 8)));
    // (x * f + y * (256 - f)) >> 8 - 128 of every byte pair, x and y already biased, in byte order.
    const auto mixBiased = [&](Vec<V> x, Vec<V> y) {
        const Vec<V> low = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(opacityPair, V::Unpack8Low(x, y)));
        const Vec<V> high = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(opacityPair, V::Unpack8High(x, y)));
        return V::PackS16(low, high);
    };
    const auto mixedWeights = [&](Vec<V> a, Vec<V> b) {
        return V::Xor(mixBiased(V::Xor(a, toSigned), V::Xor(b, toSigned)), toSigned);
    };
    const auto mix = [&](int32_t i) {
        return V::Xor(mixBiased(V::Xor(V::Load(sourceA + 4 * i), toSigned), V::Xor(V::Load(sourceB + 4 * i), toSigned)),
                      toSigned);
    };
    // The destination's byte into the low byte of every lane, and into both of byte 3's lane.
    const Vec<V> pairSelect = V::Lanes16(int16_t{0x00FF}, int16_t{0x00FF}, int16_t{0x00FF}, int16_t{-1});
    // The mix laid over the destination with the weight pairs (256 - w, w) of the low and the high
    // unpacking of the pixel bytes from i on.
    const auto mixOver = [&](int32_t i, Vec<V> d, Vec<V> weightsLow, Vec<V> weightsHigh) {
        const Vec<V> a = V::Xor(V::Load(sourceA + 4 * i), toSigned);
        const Vec<V> b = V::Xor(V::Load(sourceB + 4 * i), toSigned);
        const Vec<V> dSigned = V::Xor(d, toSigned);
        const Vec<V> mixLow = V::MultiplyAddBytes(opacityPair, V::Unpack8Low(a, b));
        const Vec<V> mixHigh = V::MultiplyAddBytes(opacityPair, V::Unpack8High(a, b));
        const Vec<V> pairsLow = SelectBytes<V>(pairSelect, V::Unpack8Low(dSigned, dSigned), mixLow);
        const Vec<V> pairsHigh = SelectBytes<V>(pairSelect, V::Unpack8High(dSigned, dSigned), mixHigh);
        const Vec<V> low = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weightsLow, pairsLow));
        const Vec<V> high = V::template ShiftRightArith16<8>(V::MultiplyAddBytes(weightsHigh, pairsHigh));
        return V::Xor(V::PackS16(low, high), toSigned);
    };
    // `weights`: the mixed weight of each pixel on its colour bytes, 0 on byte 3. A weight of 0 has
    // no pair (256 does not fit a byte): those bytes, and byte 3, keep d.
    const auto blend = [&](int32_t i, Vec<V> weights) {
        const Vec<V> d = V::Load(destination + 4 * i);
        const Vec<V> complements = V::Sub8(V::Zero(), weights);
        const Vec<V> blended = mixOver(i, d, V::Unpack8Low(complements, weights), V::Unpack8High(complements, weights));
        return SelectBytes<V>(V::Equal8(weights, V::Zero()), d, blended);
    };
    // Both masks 255 mix to 255.
    const auto opaque = [&](int32_t i) { return OverOpaque<V>(mix(i), V::Load(destination + 4 * i)); };
    const auto onlyAWeight = static_cast<uint8_t>((255 * opacityValue) >> 8);
    const auto onlyBWeight = static_cast<uint8_t>((255 * (256 - opacityValue)) >> 8);
    // The weight pairs of one weight from 1 to 255 on the colour bytes, and 128 and 128 on byte 3.
    const auto constantPairs = [&](uint8_t weight) {
        const auto pair = static_cast<int16_t>((256 - weight) | (weight << 8));
        return V::Lanes16(pair, pair, pair, static_cast<int16_t>(0x8080));
    };
    const Vec<V> onlyAPairs = constantPairs(onlyAWeight);
    const Vec<V> onlyBPairs = constantPairs(onlyBWeight);
    // Register K of the group from pixel i, on the edge of a shape: on its own.
    const auto one = [&]<int K>(int32_t i, GroupBits bits, Vec<V> weights) {
        const int32_t at = i + K * n;
        switch (RegisterCoverage<V>(bits, K)) {
        case Coverage::Empty:
            break;
        case Coverage::Opaque:
            V::Store(destination + 4 * at, opaque(at));
            break;
        case Coverage::Mixed:
            V::Store(destination + 4 * at, blend(at, V::template WeightsOfRegister<K>(weights)));
            break;
        }
    };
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
        // One picture's shape where the other has none (the commonest group but the empty and the
        // opaque one): every pixel has that picture's weight under mask 255.
        const bool onlyA = V::AllZero(b) && V::AllOnes(a);
        if (onlyA || (V::AllZero(a) && V::AllOnes(b))) {
            // A weight of 0 changes nothing.
            if ((onlyA ? onlyAWeight : onlyBWeight) != 0) {
                const Vec<V> pairs = onlyA ? onlyAPairs : onlyBPairs;
                auto constant = [&](int32_t at) { return mixOver(at, V::Load(destination + 4 * at), pairs, pairs); };
                StoreGroupOfFour<V>(destination, i, n, constant);
            }
            continue;
        }
        const Vec<V> weights = mixedWeights(a, b);
        if (!AnyRegisterFull<V>(bits.empty) && !AnyRegisterFull<V>(bits.opaque)) {
            const Vec<V> p0 = blend(i, V::template WeightsOfRegister<0>(weights));
            const Vec<V> p1 = blend(i + n, V::template WeightsOfRegister<1>(weights));
            const Vec<V> p2 = blend(i + 2 * n, V::template WeightsOfRegister<2>(weights));
            const Vec<V> p3 = blend(i + 3 * n, V::template WeightsOfRegister<3>(weights));
            V::Store(destination + 4 * i, p0);
            V::Store(destination + 4 * (i + n), p1);
            V::Store(destination + 4 * (i + 2 * n), p2);
            V::Store(destination + 4 * (i + 3 * n), p3);
            continue;
        }
        one.template operator()<0>(i, bits, weights);
        one.template operator()<1>(i, bits, weights);
        one.template operator()<2>(i, bits, weights);
        one.template operator()<3>(i, bits, weights);
    }
    for (; i + n <= count; i += n) {
        if (MasksEmpty<V>(maskA + i, n) && MasksEmpty<V>(maskB + i, n))
            continue;
        const Vec<V> weights = mixedWeights(V::LoadWeights(maskA + i), V::LoadWeights(maskB + i));
        V::Store(destination + 4 * i, blend(i, V::template WeightsOfRegister<0>(weights)));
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

// The hue, saturation and value shift with the reference's arithmetic, step for step: H, S and V
// held in single precision between the steps, each step in double precision. Both branches of
// every choice are computed and the lanes pick theirs.
template <class V>
inline int32_t AdjustHSV(int32_t count, uint8_t* pixels, uint8_t hueShift, float saturationDelta, float valueDelta)
{
    using D = typename V::VecD;
    constexpr int32_t n = V::kDoubles;
    const D zero = V::Set1D(0.0);
    const D one = V::Set1D(1.0);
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

        D v = V::MaxD(r, V::MaxD(g, b));
        const D delta = V::SubD(v, V::MinD(r, V::MinD(g, b)));
        const D valueZero = V::EqualD(v, zero);
        D s = V::SelectD(valueZero, zero, V::ToSingleD(V::DivD(delta, v)));
        // The sector is (k + (v - a) / delta) - (v - c) / delta: bc - gc where red is the largest,
        // 2 + rc - bc where green is, 4 + gc - rc otherwise (xc being (v - x) / delta), in the
        // reference's order of operations; two divisions instead of three.
        const D redLargest = V::EqualD(r, v);
        const D greenLargest = V::EqualD(g, v);
        const D k = V::SelectD(redLargest, zero, V::SelectD(greenLargest, V::Set1D(2.0), V::Set1D(4.0)));
        const D a = V::SelectD(redLargest, b, V::SelectD(greenLargest, r, g));
        const D c = V::SelectD(redLargest, g, V::SelectD(greenLargest, b, r));
        const D sector = V::SubD(V::AddD(k, V::DivD(V::SubD(v, a), delta)), V::DivD(V::SubD(v, c), delta));
        D h = V::ToSingleD(V::MulD(sector, V::Set1D(60.0)));
        h = V::SelectD(V::LessD(h, zero), V::ToSingleD(V::AddD(h, full)),
                       V::SelectD(V::GreaterD(h, full), V::ToSingleD(V::SubD(h, full)), h));
        // Grey (no saturation) and black have hue 0.
        h = V::SelectD(V::EqualD(s, zero), zero, h);

        if (hueShift != 0) {
            // h + shift lies within 0 to 615, so the remainder is one subtraction at most.
            const D shifted = V::AddD(h, V::Set1D(double(hueShift)));
            h = V::ToSingleD(V::SelectD(V::GreaterEqualD(shifted, full), V::SubD(shifted, full), shifted));
        }
        if (saturationDelta != 0.0f)
            s = ClampUnit<V>(V::ToSingleD(V::AddD(s, V::Set1D(double(saturationDelta)))));
        if (valueDelta != 0.0f)
            v = ClampUnit<V>(V::ToSingleD(V::AddD(v, V::Set1D(double(valueDelta)))));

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
        D green =
            V::SelectD(is1, v, V::SelectD(is2, v, V::SelectD(is3, qv, V::SelectD(is4, pv, V::SelectD(is5, pv, tv)))));
        D blue =
            V::SelectD(is1, pv, V::SelectD(is2, tv, V::SelectD(is3, v, V::SelectD(is4, v, V::SelectD(is5, qv, pv)))));
        const D grey = V::LessD(s, V::Set1D(0.001));
        red = V::SelectD(grey, v, red);
        green = V::SelectD(grey, v, green);
        blue = V::SelectD(grey, v, blue);

        const D scale = V::Set1D(255.0);
        V::StoreColours(p, V::MulD(red, scale), V::MulD(green, scale), V::MulD(blue, scale));
    }
    return i;
}

} // namespace GFX::vectorspans
