#include "engine/render/VectorCFuncs_SSE2.h"

#include "engine/render/PixelSpans.h"

#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace GFX {

VectorCFuncs_SSE2::VectorCFuncs_SSE2(const uint8_t* clampTable, const uint8_t* attenuationTable)
    : VectorCFuncs_NoVec(clampTable, attenuationTable)
{
}

const char* VectorCFuncs_SSE2::GetName() const
{
    return GetVectorCFuncsSetName(static_cast<int32_t>(TVectorCFuncsSetId::SSE2));
}

#if defined(__x86_64__)

namespace {
// Every kernel works on four pixels (16 bytes) held as 16-bit lanes: pixels 0 and 1 in the low
// half, 2 and 3 in the high half. Unaligned loads and stores throughout: rows start anywhere.

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline uint32_t LoadMasks(const uint8_t* m)
{
    uint32_t v;
    std::memcpy(&v, m, sizeof v);
    return v;
}

// Four mask bytes as the low four 16-bit lanes.
inline __m128i MaskWords(uint32_t masks)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(masks)), _mm_setzero_si128());
}

inline __m128i Byte3Bytes()
{
    return _mm_set1_epi32(static_cast<int>(0xFF000000u));
}

inline __m128i ColourBytes()
{
    return _mm_set1_epi32(0x00FFFFFF);
}

// Keeps byte 3 of `old` under the colour bytes of `fresh`.
inline __m128i KeepByte3(__m128i fresh, __m128i old)
{
    return _mm_or_si128(_mm_andnot_si128(Byte3Bytes(), fresh), _mm_and_si128(Byte3Bytes(), old));
}

// Spreads the weights in lanes 0 to 3 over the channels of the four pixels, doubled for BlendWords,
// with 0 on channel 3 so that byte 3 keeps its value.
inline void SpreadWeights(__m128i weights, __m128i& low, __m128i& high)
{
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i pairs = _mm_unpacklo_epi16(weights, weights);
    low = _mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colourLanes);
    high = _mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colourLanes);
    low = _mm_add_epi16(low, low);
    high = _mm_add_epi16(high, high);
}

// d + (((s - d) * w) >> 8) with the flooring shift, given 2w (0 to 512): (s - d) << 7 fits a
// signed lane, and the signed high half of (s - d) * 128 * 2w is exactly ((s - d) * w) >> 8.
inline __m128i BlendWords(__m128i s, __m128i d, __m128i doubledWeight)
{
    return _mm_add_epi16(d, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s, d), 7), doubledWeight));
}

inline __m128i BlendPixels(__m128i s, __m128i d, __m128i weightLow, __m128i weightHigh)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = BlendWords(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), weightLow);
    const __m128i high = BlendWords(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), weightHigh);
    return _mm_packus_epi16(low, high);
}

inline bool MasksEmpty(const uint8_t* masks, int32_t count)
{
    if (count == 16) {
        const __m128i all = Load(masks);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_setzero_si128())) == 0xFFFF;
    }
    return LoadMasks(masks) == 0;
}

struct NeverEmpty
{
    bool operator()(int32_t, int32_t) const { return false; }
};

// Runs `block` (pixel index -> the four new pixels from there) over the span in blocks of four,
// four blocks at a time with their stores after all four are computed, and skips groups that
// `isEmpty` (first pixel, pixel count) says would not change. Returns the first pixel left for
// the reference code (at most three).
template <class Block, class IsEmpty = NeverEmpty>
inline int32_t RunBlocks(int32_t count, uint8_t* destination, Block block, IsEmpty isEmpty = {})
{
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        if (isEmpty(i, 16))
            continue;
        const __m128i p0 = block(i);
        const __m128i p1 = block(i + 4);
        const __m128i p2 = block(i + 8);
        const __m128i p3 = block(i + 12);
        Store(destination + 4 * i, p0);
        Store(destination + 4 * i + 16, p1);
        Store(destination + 4 * i + 32, p2);
        Store(destination + 4 * i + 48, p3);
    }
    for (; i + 4 <= count; i += 4)
        if (!isEmpty(i, 4))
            Store(destination + 4 * i, block(i));
    return i;
}

// Both conversions first build the 16-bit value shifted left by 3, with one multiply-add: the
// blue byte's top five bits already sit at bits 3 to 7, the red byte's are moved up by the
// multiplier, and the green bits are shifted into place and added.
inline __m128i Shifted565(__m128i p)
{
    const __m128i redBlue = _mm_madd_epi16(_mm_and_si128(p, _mm_set1_epi32(0x00F800F8)), _mm_set1_epi32(0x08000001));
    return _mm_add_epi32(redBlue, _mm_srli_epi32(_mm_and_si128(p, _mm_set1_epi32(0x0000FC00)), 2));
}

inline __m128i Shifted555(__m128i p)
{
    const __m128i redBlue = _mm_madd_epi16(_mm_and_si128(p, _mm_set1_epi32(0x00F800F8)), _mm_set1_epi32(0x04000001));
    return _mm_add_epi32(redBlue, _mm_srli_epi32(_mm_and_si128(p, _mm_set1_epi32(0x0000F800)), 3));
}

// Eight 16-bit values from two vectors of Shifted565 results. The shifts also sign-extend each
// value, so that the signed pack keeps values above 0x7FFF.
inline __m128i Pack565(__m128i a, __m128i b)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 13), 16), _mm_srai_epi32(_mm_slli_epi32(b, 13), 16));
}

// 15-bit values: the signed pack cannot saturate.
inline __m128i Pack555(__m128i a, __m128i b)
{
    return _mm_packs_epi32(_mm_srli_epi32(a, 3), _mm_srli_epi32(b, 3));
}
} // namespace

void VectorCFuncs_SSE2::BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t count = m_pixelCount;
    const int32_t done = RunBlocks(
        count, destination,
        [&](int32_t i) {
            __m128i low, high;
            SpreadWeights(MaskWords(LoadMasks(mask + i)), low, high);
            return BlendPixels(Load(source + 4 * i), Load(destination + 4 * i), low, high);
        },
        [&](int32_t i, int32_t pixels) { return MasksEmpty(mask + i, pixels); });
    PixelSpans::BlendMasked<false>(source + 4 * done, destination + 4 * done, mask + done, count - done);
}

void VectorCFuncs_SSE2::BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t count = m_pixelCount;
    const __m128i opacity = _mm_set1_epi16(static_cast<int16_t>(m_opacity));
    const int32_t done = RunBlocks(
        count, destination,
        [&](int32_t i) {
            // m * opacity is at most 255 * 256, so the low 16 bits are the whole unsigned product.
            const __m128i weights = _mm_srli_epi16(_mm_mullo_epi16(MaskWords(LoadMasks(mask + i)), opacity), 8);
            __m128i low, high;
            SpreadWeights(weights, low, high);
            return BlendPixels(Load(source + 4 * i), Load(destination + 4 * i), low, high);
        },
        [&](int32_t i, int32_t pixels) { return MasksEmpty(mask + i, pixels); });
    PixelSpans::BlendMaskedOpacity<false>(source + 4 * done, destination + 4 * done, mask + done, m_opacity,
                                          count - done);
}

void VectorCFuncs_SSE2::BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    if (alpha == 0)
        return;
    const int32_t count = m_pixelCount;
    const auto w = static_cast<int16_t>(2 * alpha);
    const __m128i weight = _mm_set_epi16(0, w, w, w, 0, w, w, w);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        return BlendPixels(Load(source + 4 * i), Load(destination + 4 * i), weight, weight);
    });
    PixelSpans::BlendConstant<false>(source + 4 * done, destination + 4 * done, alpha, count - done);
}

void VectorCFuncs_SSE2::AddLight(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const uint8_t* attenuation = m_attenuationTable;
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i keepByte3 = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        // A black source pixel leaves its destination alone: weight 256 and nothing added.
        int32_t weights[4];
        for (int k = 0; k < 4; ++k) {
            const uint8_t* s = source + 4 * (i + k);
            const int32_t sum = s[0] + s[1] + s[2];
            weights[k] = sum == 0 ? 256 : attenuation[sum];
        }
        const __m128i t = _mm_set_epi32(weights[3], weights[2], weights[1], weights[0]);
        const __m128i tPairs = _mm_or_si128(t, _mm_slli_epi32(t, 16));
        const __m128i tLow = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi32(tPairs, tPairs), colourLanes), keepByte3);
        const __m128i tHigh = _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi32(tPairs, tPairs), colourLanes), keepByte3);
        const __m128i s = _mm_and_si128(Load(source + 4 * i), ColourBytes());
        const __m128i d = Load(destination + 4 * i);
        // d * t is at most 255 * 256: the low 16 bits are the whole product. The saturating pack
        // is the clamp to 255.
        const __m128i low = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), tLow), 8),
                                          _mm_unpacklo_epi8(s, zero));
        const __m128i high = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), tHigh), 8),
                                           _mm_unpackhi_epi8(s, zero));
        return _mm_packus_epi16(low, high);
    });
    PixelSpans::AddLight(source + 4 * done, destination + 4 * done, m_clampTable, attenuation, count - done);
}

void VectorCFuncs_SSE2::CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                        const uint8_t* maskA, const uint8_t* maskB)
{
    const int32_t count = m_pixelCount;
    const __m128i zero = _mm_setzero_si128();
    // (a * f + b * (256 - f)) >> 8 is b + (((a - b) * f) >> 8): a blend with weight f.
    const __m128i opacity = _mm_set1_epi16(static_cast<int16_t>(2 * m_opacity));
    const int32_t done = RunBlocks(
        count, destination,
        [&](int32_t i) {
            __m128i weightLow, weightHigh;
            SpreadWeights(BlendWords(MaskWords(LoadMasks(maskA + i)), MaskWords(LoadMasks(maskB + i)), opacity),
                          weightLow, weightHigh);
            const __m128i a = Load(sourceA + 4 * i);
            const __m128i b = Load(sourceB + 4 * i);
            const __m128i d = Load(destination + 4 * i);
            const __m128i mixLow = BlendWords(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), opacity);
            const __m128i mixHigh = BlendWords(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), opacity);
            const __m128i low = BlendWords(mixLow, _mm_unpacklo_epi8(d, zero), weightLow);
            const __m128i high = BlendWords(mixHigh, _mm_unpackhi_epi8(d, zero), weightHigh);
            return _mm_packus_epi16(low, high);
        },
        [&](int32_t i, int32_t pixels) { return MasksEmpty(maskA + i, pixels) && MasksEmpty(maskB + i, pixels); });
    PixelSpans::CrossFadeMasked<false>(sourceA + 4 * done, sourceB + 4 * done, destination + 4 * done, maskA + done,
                                       maskB + done, m_opacity, count - done);
}

void VectorCFuncs_SSE2::Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output)
{
    const int32_t count = m_pixelCount;
    const __m128i opacity = _mm_set1_epi16(static_cast<int16_t>(2 * m_opacity));
    const int32_t done = RunBlocks(count, output, [&](int32_t i) {
        const __m128i mix = BlendPixels(Load(sourceA + 4 * i), Load(sourceB + 4 * i), opacity, opacity);
        return KeepByte3(mix, Load(output + 4 * i));
    });
    PixelSpans::Lerp<false>(sourceA + 4 * done, sourceB + 4 * done, output + 4 * done, m_opacity, count - done);
}

void VectorCFuncs_SSE2::AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    if (factor == 0)
        return;
    const int32_t count = m_pixelCount;
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(factor);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        // Source bytes unpacked into the high byte of each lane: the unsigned high half of
        // (s << 8) * k is (s * k) >> 8.
        const __m128i s = Load(source + 4 * i);
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), k);
        const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), k);
        const __m128i add = _mm_and_si128(_mm_packus_epi16(low, high), ColourBytes());
        return _mm_adds_epu8(Load(destination + 4 * i), add);
    });
    PixelSpans::AddSaturatedScaled<false>(source + 4 * done, destination + 4 * done, m_clampTable, factor,
                                          count - done);
}

void VectorCFuncs_SSE2::AddSaturated(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        return _mm_adds_epu8(Load(destination + 4 * i), _mm_and_si128(Load(source + 4 * i), ColourBytes()));
    });
    PixelSpans::AddSaturated<false>(source + 4 * done, destination + 4 * done, m_clampTable, count - done);
}

void VectorCFuncs_SSE2::Multiply(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const __m128i zero = _mm_setzero_si128();
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        const __m128i s = Load(source + 4 * i);
        const __m128i d = Load(destination + 4 * i);
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), _mm_unpacklo_epi8(d, zero));
        const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), _mm_unpackhi_epi8(d, zero));
        return KeepByte3(_mm_packus_epi16(low, high), d);
    });
    PixelSpans::Multiply<false>(source + 4 * done, destination + 4 * done, count - done);
}

void VectorCFuncs_SSE2::ConvertTo565(const uint8_t* source, uint16_t* destination)
{
    const int32_t count = m_pixelCount;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i words = Pack565(Shifted565(Load(source + 4 * i)), Shifted565(Load(source + 4 * i + 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), words);
    }
    PixelSpans::ConvertTo565(source + 4 * i, destination + i, count - i);
}

void VectorCFuncs_SSE2::ConvertTo555(const uint8_t* source, uint16_t* destination)
{
    const int32_t count = m_pixelCount;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i words = Pack555(Shifted555(Load(source + 4 * i)), Shifted555(Load(source + 4 * i + 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), words);
    }
    PixelSpans::ConvertTo555(source + 4 * i, destination + i, count - i);
}

void VectorCFuncs_SSE2::Fill(uint8_t value, uint8_t* destination)
{
    const std::size_t bytes = std::size_t(m_pixelCount) * 4;
    if (bytes < 32) {
        PixelSpans::Fill(value, destination, m_pixelCount);
        return;
    }
    // Every byte gets the same value, so overlapping stores are harmless: one unaligned store for
    // the head, aligned ones from the next 16-byte boundary, one unaligned store for the end.
    const __m128i v = _mm_set1_epi8(static_cast<char>(value));
    uint8_t* const end = destination + bytes;
    Store(destination, v);
    uint8_t* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(destination) + 16) & ~uintptr_t{15});
    for (; p + 64 <= end; p += 64) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 16), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 32), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + 48), v);
    }
    for (; p + 16 <= end; p += 16)
        _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    Store(end - 16, v);
}

void VectorCFuncs_SSE2::AddPerChannel(uint8_t* pixels)
{
    const int32_t count = m_pixelCount;
    const auto r = static_cast<int16_t>(m_redOffset);
    const auto g = static_cast<int16_t>(m_greenOffset);
    const auto b = static_cast<int16_t>(m_blueOffset);
    if (r == 0 && g == 0 && b == 0)
        return;
    // Offsets lie within ±255, so every sum fits a signed lane and the saturating pack clamps it.
    const __m128i offsets = _mm_set_epi16(0, r, g, b, 0, r, g, b);
    const __m128i zero = _mm_setzero_si128();
    const int32_t done = RunBlocks(count, pixels, [&](int32_t i) {
        const __m128i p = Load(pixels + 4 * i);
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(p, zero), offsets);
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(p, zero), offsets);
        return _mm_packus_epi16(low, high);
    });
    PixelSpans::AddPerChannel(pixels + 4 * done, m_redOffset, m_greenOffset, m_blueOffset, count - done);
}

#endif

} // namespace GFX
