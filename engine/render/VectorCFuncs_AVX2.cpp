#include "engine/render/VectorCFuncs_AVX2.h"

#include "engine/render/PixelSpans.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace GFX {

VectorCFuncs_AVX2::VectorCFuncs_AVX2(const uint8_t* clampTable, const uint8_t* attenuationTable)
    : VectorCFuncs_SSE2(clampTable, attenuationTable)
{
}

// Defined here, ahead of the AVX2 code below, so that it is compiled for every processor.
VectorCFuncs_AVX2::~VectorCFuncs_AVX2() = default;

const char* VectorCFuncs_AVX2::GetName() const
{
    return GetVectorCFuncsSetName(static_cast<int32_t>(TVectorCFuncsSetId::AVX2));
}

#if defined(__x86_64__)

// Everything from here on may use AVX2, and nothing else in the program does: these functions are
// only reached through an object that is created after the processor has been asked. Headers are
// included above this line so that no shared inline code gets compiled for AVX2.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {
// Every kernel works on eight pixels (32 bytes). Byte unpacks act within each 128-bit half, so the
// low 16-bit lanes hold pixels 0, 1 | 4, 5 and the high ones 2, 3 | 6, 7; the packs put them back.

inline __m256i Load(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Store(uint8_t* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

inline uint64_t LoadMasks(const uint8_t* m)
{
    uint64_t v;
    std::memcpy(&v, m, sizeof v);
    return v;
}

inline __m256i Byte3Bytes()
{
    return _mm256_set1_epi32(static_cast<int>(0xFF000000u));
}

inline __m256i ColourBytes()
{
    return _mm256_set1_epi32(0x00FFFFFF);
}

inline __m256i KeepByte3(__m256i fresh, __m256i old)
{
    return _mm256_blendv_epi8(fresh, old, Byte3Bytes());
}

// Eight weight bytes (one a pixel) spread over the 16-bit channel lanes of the low and high
// unpack, with 0 on channel 3 so that byte 3 keeps its value.
inline void SpreadWeightBytes(uint64_t weights, __m256i& low, __m256i& high)
{
    constexpr char Z = static_cast<char>(0x80);
    const __m256i lowOrder = _mm256_setr_epi8(0, Z, 0, Z, 0, Z, Z, Z, 1, Z, 1, Z, 1, Z, Z, Z, //
                                              4, Z, 4, Z, 4, Z, Z, Z, 5, Z, 5, Z, 5, Z, Z, Z);
    const __m256i highOrder = _mm256_setr_epi8(2, Z, 2, Z, 2, Z, Z, Z, 3, Z, 3, Z, 3, Z, Z, Z, //
                                               6, Z, 6, Z, 6, Z, Z, Z, 7, Z, 7, Z, 7, Z, Z, Z);
    const __m256i all = _mm256_set1_epi64x(static_cast<long long>(weights));
    low = _mm256_shuffle_epi8(all, lowOrder);
    high = _mm256_shuffle_epi8(all, highOrder);
}

// d + (((s - d) * w) >> 8) with the flooring shift, given 2w (0 to 512): (s - d) << 7 fits a
// signed lane, and the signed high half of (s - d) * 128 * 2w is exactly ((s - d) * w) >> 8.
inline __m256i BlendWords(__m256i s, __m256i d, __m256i doubledWeight)
{
    return _mm256_add_epi16(d, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(s, d), 7), doubledWeight));
}

inline __m256i BlendPixels(__m256i s, __m256i d, __m256i weightLow, __m256i weightHigh)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = BlendWords(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), weightLow);
    const __m256i high = BlendWords(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), weightHigh);
    return _mm256_packus_epi16(low, high);
}

// Sixteen pixels converted to words in 32-bit lanes, packed into one row of words in pixel order.
inline __m256i PackWords(__m256i first, __m256i second)
{
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
}

inline bool MasksEmpty(const uint8_t* masks, int32_t count)
{
    if (count == 32) {
        const __m256i all = Load(masks);
        return _mm256_testz_si256(all, all) != 0;
    }
    return LoadMasks(masks) == 0;
}

struct NeverEmpty
{
    bool operator()(int32_t, int32_t) const { return false; }
};

// Runs `block` (pixel index -> the eight new pixels from there) over the span in blocks of eight,
// four blocks at a time with their stores after all four are computed, and skips groups that
// `isEmpty` (first pixel, pixel count) says would not change. Returns the first pixel left for
// the reference code (at most seven).
template <class Block, class IsEmpty = NeverEmpty>
inline int32_t RunBlocks(int32_t count, uint8_t* destination, Block block, IsEmpty isEmpty = {})
{
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        if (isEmpty(i, 32))
            continue;
        const __m256i p0 = block(i);
        const __m256i p1 = block(i + 8);
        const __m256i p2 = block(i + 16);
        const __m256i p3 = block(i + 24);
        Store(destination + 4 * i, p0);
        Store(destination + 4 * i + 32, p1);
        Store(destination + 4 * i + 64, p2);
        Store(destination + 4 * i + 96, p3);
    }
    for (; i + 8 <= count; i += 8)
        if (!isEmpty(i, 8))
            Store(destination + 4 * i, block(i));
    return i;
}

inline __m256i To565(__m256i p)
{
    const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F));
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0));
    const __m256i red = _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800));
    return _mm256_or_si256(_mm256_or_si256(blue, green), red);
}

inline __m256i To555(__m256i p)
{
    const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x001F));
    const __m256i green = _mm256_and_si256(_mm256_srli_epi32(p, 6), _mm256_set1_epi32(0x03E0));
    const __m256i red = _mm256_and_si256(_mm256_srli_epi32(p, 9), _mm256_set1_epi32(0x7C00));
    return _mm256_or_si256(_mm256_or_si256(blue, green), red);
}
} // namespace

void VectorCFuncs_AVX2::BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t count = m_pixelCount;
    // Here the blend runs as d * (256 - m) + s * m, which is the same sum (d * 256 is a whole
    // multiple of 256). With the colour bytes biased to signed (x - 128) and the weight pair
    // (m, 256 - m) as unsigned bytes, one multiply-add per byte pair gives that sum - 32768, never
    // saturating; shifted down it is the result - 128, packed with signed saturation that cannot
    // trigger, then unbiased. A weight of 0 has no such pair: those bytes, and byte 3, keep d.
    const __m256i toSigned = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i zero = _mm256_setzero_si256();
    constexpr char Z = static_cast<char>(0x80);
    const __m256i perByte = _mm256_setr_epi8(0, 0, 0, Z, 1, 1, 1, Z, 2, 2, 2, Z, 3, 3, 3, Z, //
                                             4, 4, 4, Z, 5, 5, 5, Z, 6, 6, 6, Z, 7, 7, 7, Z);
    const auto blend = [&](int32_t i) {
        const __m256i weights =
            _mm256_shuffle_epi8(_mm256_set1_epi64x(static_cast<long long>(LoadMasks(mask + i))), perByte);
        const __m256i complements = _mm256_sub_epi8(zero, weights);
        const __m256i d = Load(destination + 4 * i);
        const __m256i s = _mm256_xor_si256(Load(source + 4 * i), toSigned);
        const __m256i dSigned = _mm256_xor_si256(d, toSigned);
        const __m256i low = _mm256_srai_epi16(
            _mm256_maddubs_epi16(_mm256_unpacklo_epi8(weights, complements), _mm256_unpacklo_epi8(s, dSigned)), 8);
        const __m256i high = _mm256_srai_epi16(
            _mm256_maddubs_epi16(_mm256_unpackhi_epi8(weights, complements), _mm256_unpackhi_epi8(s, dSigned)), 8);
        const __m256i blended = _mm256_xor_si256(_mm256_packs_epi16(low, high), toSigned);
        return _mm256_blendv_epi8(blended, d, _mm256_cmpeq_epi8(weights, zero));
    };
    // Under mask 255 the blend gives the source, less 1 where the source is above the destination:
    // d + (((s - d) * 255) >> 8) is s - 1 for s > d and s otherwise. Opaque parts of alpha images
    // take this short road.
    const auto opaque = [&](int32_t i) {
        const __m256i s = Load(source + 4 * i);
        const __m256i d = Load(destination + 4 * i);
        const __m256i notAbove = _mm256_cmpeq_epi8(_mm256_subs_epu8(s, d), _mm256_setzero_si256());
        const __m256i minusOne = _mm256_xor_si256(notAbove, _mm256_set1_epi8(-1));
        return KeepByte3(_mm256_add_epi8(s, minusOne), d);
    };
    int32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i masks = Load(mask + i);
        if (_mm256_testz_si256(masks, masks))
            continue;
        const bool allOpaque = _mm256_testc_si256(masks, _mm256_set1_epi8(-1));
        const __m256i p0 = allOpaque ? opaque(i) : blend(i);
        const __m256i p1 = allOpaque ? opaque(i + 8) : blend(i + 8);
        const __m256i p2 = allOpaque ? opaque(i + 16) : blend(i + 16);
        const __m256i p3 = allOpaque ? opaque(i + 24) : blend(i + 24);
        Store(destination + 4 * i, p0);
        Store(destination + 4 * i + 32, p1);
        Store(destination + 4 * i + 64, p2);
        Store(destination + 4 * i + 96, p3);
    }
    for (; i + 8 <= count; i += 8)
        if (LoadMasks(mask + i) != 0)
            Store(destination + 4 * i, blend(i));
    PixelSpans::BlendMasked<false>(source + 4 * i, destination + 4 * i, mask + i, count - i);
}

void VectorCFuncs_AVX2::BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t count = m_pixelCount;
    // (m * opacity) >> 8 doubled is (m * opacity) >> 7 with its lowest bit cleared.
    const __m256i opacity = _mm256_set1_epi16(static_cast<int16_t>(m_opacity));
    const __m256i evenOnly = _mm256_set1_epi16(static_cast<int16_t>(0xFFFE));
    const int32_t done = RunBlocks(
        count, destination,
        [&](int32_t i) {
            __m256i low, high;
            SpreadWeightBytes(LoadMasks(mask + i), low, high);
            low = _mm256_and_si256(_mm256_srli_epi16(_mm256_mullo_epi16(low, opacity), 7), evenOnly);
            high = _mm256_and_si256(_mm256_srli_epi16(_mm256_mullo_epi16(high, opacity), 7), evenOnly);
            return BlendPixels(Load(source + 4 * i), Load(destination + 4 * i), low, high);
        },
        [&](int32_t i, int32_t pixels) { return MasksEmpty(mask + i, pixels); });
    PixelSpans::BlendMaskedOpacity<false>(source + 4 * done, destination + 4 * done, mask + done, m_opacity,
                                          count - done);
}

void VectorCFuncs_AVX2::BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    if (alpha == 0)
        return;
    const int32_t count = m_pixelCount;
    const auto w = static_cast<int16_t>(2 * alpha);
    const __m256i weight = _mm256_setr_epi16(w, w, w, 0, w, w, w, 0, w, w, w, 0, w, w, w, 0);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        return BlendPixels(Load(source + 4 * i), Load(destination + 4 * i), weight, weight);
    });
    PixelSpans::BlendConstant<false>(source + 4 * done, destination + 4 * done, alpha, count - done);
}

void VectorCFuncs_AVX2::AddLight(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const uint8_t* attenuation = m_attenuationTable;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fullLanes = _mm256_set1_epi16(256);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        // A black source pixel leaves its destination alone: weight 256 and nothing added. (The
        // processor's gather is slower here than eight plain table reads.)
        const auto weight = [&](int k) {
            const uint8_t* p = source + 4 * (i + k);
            const int32_t sum = p[0] + p[1] + p[2];
            return sum == 0 ? 256 : int32_t{attenuation[sum]};
        };
        const __m256i t =
            _mm256_setr_epi32(weight(0), weight(1), weight(2), weight(3), weight(4), weight(5), weight(6), weight(7));
        const __m256i s = _mm256_and_si256(Load(source + 4 * i), ColourBytes());
        const __m256i d = Load(destination + 4 * i);
        // Weight t on channels 0 to 2 and 256 on channel 3, which then keeps its byte.
        const __m256i pairs = _mm256_or_si256(t, _mm256_slli_epi32(t, 16));
        const __m256i tLow = _mm256_blend_epi16(_mm256_unpacklo_epi32(pairs, pairs), fullLanes, 0x88);
        const __m256i tHigh = _mm256_blend_epi16(_mm256_unpackhi_epi32(pairs, pairs), fullLanes, 0x88);
        // d * t is at most 255 * 256: the low 16 bits are the whole product. The saturating pack
        // is the clamp to 255.
        const __m256i low =
            _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), tLow), 8),
                             _mm256_unpacklo_epi8(s, zero));
        const __m256i high =
            _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), tHigh), 8),
                             _mm256_unpackhi_epi8(s, zero));
        return _mm256_packus_epi16(low, high);
    });
    PixelSpans::AddLight(source + 4 * done, destination + 4 * done, m_clampTable, attenuation, count - done);
}

void VectorCFuncs_AVX2::CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                        const uint8_t* maskA, const uint8_t* maskB)
{
    const int32_t count = m_pixelCount;
    const __m256i zero = _mm256_setzero_si256();
    // (a * f + b * (256 - f)) >> 8 is b + (((a - b) * f) >> 8): a blend with weight f.
    const __m256i opacity = _mm256_set1_epi16(static_cast<int16_t>(2 * m_opacity));
    const __m128i maskOpacity = _mm256_castsi256_si128(opacity);
    const int32_t done = RunBlocks(
        count, destination,
        [&](int32_t i) {
            const __m128i wordsA = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(maskA + i)));
            const __m128i wordsB = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(maskB + i)));
            const __m128i mixed =
                _mm_add_epi16(wordsB, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(wordsA, wordsB), 7), maskOpacity));
            __m256i weightLow, weightHigh;
            SpreadWeightBytes(static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(mixed, mixed))), weightLow,
                              weightHigh);
            weightLow = _mm256_add_epi16(weightLow, weightLow);
            weightHigh = _mm256_add_epi16(weightHigh, weightHigh);
            const __m256i a = Load(sourceA + 4 * i);
            const __m256i b = Load(sourceB + 4 * i);
            const __m256i d = Load(destination + 4 * i);
            const __m256i mixLow = BlendWords(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), opacity);
            const __m256i mixHigh = BlendWords(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), opacity);
            const __m256i low = BlendWords(mixLow, _mm256_unpacklo_epi8(d, zero), weightLow);
            const __m256i high = BlendWords(mixHigh, _mm256_unpackhi_epi8(d, zero), weightHigh);
            return _mm256_packus_epi16(low, high);
        },
        [&](int32_t i, int32_t pixels) { return MasksEmpty(maskA + i, pixels) && MasksEmpty(maskB + i, pixels); });
    PixelSpans::CrossFadeMasked<false>(sourceA + 4 * done, sourceB + 4 * done, destination + 4 * done, maskA + done,
                                       maskB + done, m_opacity, count - done);
}

void VectorCFuncs_AVX2::Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output)
{
    const int32_t count = m_pixelCount;
    const __m256i opacity = _mm256_set1_epi16(static_cast<int16_t>(2 * m_opacity));
    const int32_t done = RunBlocks(count, output, [&](int32_t i) {
        const __m256i mix = BlendPixels(Load(sourceA + 4 * i), Load(sourceB + 4 * i), opacity, opacity);
        return KeepByte3(mix, Load(output + 4 * i));
    });
    PixelSpans::Lerp<false>(sourceA + 4 * done, sourceB + 4 * done, output + 4 * done, m_opacity, count - done);
}

void VectorCFuncs_AVX2::AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    if (factor == 0)
        return;
    const int32_t count = m_pixelCount;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k = _mm256_set1_epi16(factor);
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        // Source bytes unpacked into the high byte of each lane: the unsigned high half of
        // (s << 8) * k is (s * k) >> 8.
        const __m256i s = Load(source + 4 * i);
        const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), k);
        const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), k);
        const __m256i add = _mm256_and_si256(_mm256_packus_epi16(low, high), ColourBytes());
        return _mm256_adds_epu8(Load(destination + 4 * i), add);
    });
    PixelSpans::AddSaturatedScaled<false>(source + 4 * done, destination + 4 * done, m_clampTable, factor,
                                          count - done);
}

void VectorCFuncs_AVX2::AddSaturated(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        return _mm256_adds_epu8(Load(destination + 4 * i), _mm256_and_si256(Load(source + 4 * i), ColourBytes()));
    });
    PixelSpans::AddSaturated<false>(source + 4 * done, destination + 4 * done, m_clampTable, count - done);
}

void VectorCFuncs_AVX2::Multiply(const uint8_t* source, uint8_t* destination)
{
    const int32_t count = m_pixelCount;
    const __m256i zero = _mm256_setzero_si256();
    const int32_t done = RunBlocks(count, destination, [&](int32_t i) {
        const __m256i s = Load(source + 4 * i);
        const __m256i d = Load(destination + 4 * i);
        const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), _mm256_unpackhi_epi8(d, zero));
        return KeepByte3(_mm256_packus_epi16(low, high), d);
    });
    PixelSpans::Multiply<false>(source + 4 * done, destination + 4 * done, count - done);
}

void VectorCFuncs_AVX2::ConvertTo565(const uint8_t* source, uint16_t* destination)
{
    const int32_t count = m_pixelCount;
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i words = PackWords(To565(Load(source + 4 * i)), To565(Load(source + 4 * i + 32)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), words);
    }
    PixelSpans::ConvertTo565(source + 4 * i, destination + i, count - i);
}

void VectorCFuncs_AVX2::ConvertTo555(const uint8_t* source, uint16_t* destination)
{
    const int32_t count = m_pixelCount;
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i words = PackWords(To555(Load(source + 4 * i)), To555(Load(source + 4 * i + 32)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), words);
    }
    PixelSpans::ConvertTo555(source + 4 * i, destination + i, count - i);
}

void VectorCFuncs_AVX2::Fill(uint8_t value, uint8_t* destination)
{
    const std::size_t bytes = std::size_t(m_pixelCount) * 4;
    if (bytes < 64) {
        PixelSpans::Fill(value, destination, m_pixelCount);
        return;
    }
    // Every byte gets the same value, so overlapping stores are harmless: one unaligned store for
    // the head, aligned ones from the next 32-byte boundary, one unaligned store for the end.
    const __m256i v = _mm256_set1_epi8(static_cast<char>(value));
    uint8_t* const end = destination + bytes;
    Store(destination, v);
    uint8_t* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(destination) + 32) & ~uintptr_t{31});
    for (; p + 128 <= end; p += 128) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 32), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 64), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 96), v);
    }
    for (; p + 32 <= end; p += 32)
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    Store(end - 32, v);
}

void VectorCFuncs_AVX2::AddPerChannel(uint8_t* pixels)
{
    const int32_t count = m_pixelCount;
    const auto r = static_cast<int16_t>(m_redOffset);
    const auto g = static_cast<int16_t>(m_greenOffset);
    const auto b = static_cast<int16_t>(m_blueOffset);
    if (r == 0 && g == 0 && b == 0)
        return;
    // Offsets lie within ±255, so every sum fits a signed lane and the saturating pack clamps it.
    const __m256i offsets = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
    const __m256i zero = _mm256_setzero_si256();
    const int32_t done = RunBlocks(count, pixels, [&](int32_t i) {
        const __m256i p = Load(pixels + 4 * i);
        const __m256i low = _mm256_add_epi16(_mm256_unpacklo_epi8(p, zero), offsets);
        const __m256i high = _mm256_add_epi16(_mm256_unpackhi_epi8(p, zero), offsets);
        return _mm256_packus_epi16(low, high);
    });
    PixelSpans::AddPerChannel(pixels + 4 * done, m_redOffset, m_greenOffset, m_blueOffset, count - done);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

} // namespace GFX
