// The steps every vector span routine is made of: masks, weights, the blend of one register and the
// runners that walk a span register by register or four at a time. Included through VectorSpans.h.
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

} // namespace GFX::vectorspans
