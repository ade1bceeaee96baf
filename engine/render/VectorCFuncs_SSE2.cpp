/*
 * Speeds up the NoVec routines by working on four pixels at a time where the target is x86-64. The
 * Sse2 struct wraps the intrinsics and is passed as a template argument to the generic algorithms
 * in vectorspans, which return how many leading pixels they have dealt with. The matching
 * PixelSpans routine then finishes the rest, so the two must agree on the result for a pixel or a
 * seam would show within a run. Where a scalar routine has a byte 3 switch, it is called with
 * false, the same choice as in the NoVec base. On other targets only the constructor and GetName
 * are compiled here.
 */
#include "engine/render/VectorCFuncs_SSE2.h"

#include "engine/render/PixelSpans.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>

#include "engine/render/VectorSpans.h"
#endif

namespace GFX {

// Both tables go straight to the scalar base; the vector routines below are never handed them, and
// only the scalar remainders use them.
VectorCFuncs_SSE2::VectorCFuncs_SSE2(const uint8_t* clampTable, const uint8_t* attenuationTable)
    : VectorCFuncs_NoVec(clampTable, attenuationTable)
{
}

const char* VectorCFuncs_SSE2::GetName() const
{
    // The id is spelled out because the inherited version would answer with the name for NoVec.
    return GetVectorCFuncsSetName(static_cast<int32_t>(TVectorCFuncsSetId::SSE2));
}

#if defined(__x86_64__)

namespace {
// Four pixels (16 bytes) a register. Byte unpacks give 16-bit lanes with pixels 0 and 1 in the low
// half, 2 and 3 in the high half.
struct Sse2
{
    using Vec = __m128i;
    // Pixels per register: 16 bytes at 4 bytes each.
    static constexpr int32_t kPixels = 4;
    // Byte multiply-add arrived with SSSE3 and byte select with SSE4.1, so both flags must stay
    // false for code limited to SSE2.
    static constexpr bool kHasByteMultiplyAdd = false;
    static constexpr bool kHasByteSelect = false;

    // Accepts any address, as rows need not start on a 16-byte boundary.
    static Vec Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // The address must be a multiple of 16; the instruction faults otherwise. Use it only after
    // the destination has been aligned.
    static void StoreAligned(uint8_t* p, Vec v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec Set1x8(int8_t v) { return _mm_set1_epi8(v); }
    static Vec Set1x16(int16_t v) { return _mm_set1_epi16(v); }
    static Vec Set1x32(int32_t v) { return _mm_set1_epi32(v); }
    static Vec Lanes16(int16_t c0, int16_t c1, int16_t c2, int16_t c3)
    {
        // The intrinsic lists lanes from the highest down, hence the reversed order: c0 ends up in
        // lanes 0 and 4, the lowest channel of each of two pixels.
        return _mm_set_epi16(c3, c2, c1, c0, c3, c2, c1, c0);
    }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    // The first operand is the one inverted: the result is ~a & b, so swapping the arguments
    // changes it.
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
    static Vec Unpack8Low(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
    static Vec Unpack8High(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
    static Vec Add8(Vec a, Vec b) { return _mm_add_epi8(a, b); }
    static Vec Sub8(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
    static Vec AddSaturateU8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
    static Vec SubSaturateU8(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
    static Vec MinU8(Vec a, Vec b) { return _mm_min_epu8(a, b); }
    static Vec Equal8(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    template <int N> static Vec ShiftLeft16(Vec a) { return _mm_slli_epi16(a, N); }
    // Shifts in zeros, so lanes count as unsigned; ShiftRightArith16 is the one that keeps the
    // sign.
    template <int N> static Vec ShiftRight16(Vec a) { return _mm_srli_epi16(a, N); }
    template <int N> static Vec ShiftRightArith16(Vec a) { return _mm_srai_epi16(a, N); }
    template <int N> static Vec ShiftRight32(Vec a) { return _mm_srli_epi32(a, N); }
    template <int N> static Vec ShiftLeft32(Vec a) { return _mm_slli_epi32(a, N); }
    // Upper half of the signed product. For lanes of 0x8000 and above it differs from MulHighU16,
    // so the choice depends on the range of the inputs.
    static Vec MulHigh16(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
    static Vec MulHighU16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    static Vec MulLow16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    // Reads the lanes as signed and clamps to 0..255: -5 becomes 0 and 300 becomes 255.
    static Vec PackU16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
    static Vec PackS16(Vec a, Vec b) { return _mm_packs_epi16(a, b); }
    // SSE2 has only the signed pack of 32-bit values: sign-extending the low words first keeps
    // values above 0x7FFF.
    static Vec PackDwords(Vec a, Vec b)
    {
        // For example 0xF800 turns into 0xFFFFF800, that is -2048, which fits a signed word and
        // packs back to 0xF800; unextended, it would saturate to 0x7FFF. Only the low 16 bits of
        // each input survive.
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    }
    // The compare sets a byte to 0xFF where it matches and movemask gathers one bit per byte, so
    // 0xFFFF means that all 16 matched.
    static bool AllZero(Vec a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF; }
    static bool AllOnes(Vec a) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(-1))) == 0xFFFF; }
    static uint32_t ByteSigns(Vec a) { return static_cast<uint32_t>(_mm_movemask_epi8(a)); }
    // Expands four one-byte pixel weights to 16-bit lanes, one copy per colour channel and 0 for
    // channel 3. Weights 10, 20, 30, 40 give low = 10,10,10,0,20,20,20,0 and high =
    // 30,30,30,0,40,40,40,0, matching the lane order of the byte unpacks.
    static void SpreadBytes(const uint8_t* weights, Vec& low, Vec& high)
    {
        uint32_t four;
        // Copying exactly four bytes avoids reading past the end of the mask and makes no demand
        // on its alignment.
        std::memcpy(&four, weights, sizeof four);
        const Vec words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
        Spread(words, 0, low, high);
    }
    static void SpreadDwords(Vec values, int16_t channel3, Vec& low, Vec& high)
    {
        // The pack saturates as signed, so values must lie within -32768..32767 to come through
        // unchanged. It puts the four in lanes 0 to 3, where Spread expects them.
        Spread(_mm_packs_epi32(values, values), channel3, low, high);
    }
    // Widens four weight bytes to one 32-bit lane per pixel by interleaving with zeros twice,
    // first to words and then to dwords.
    static Vec WeightDwords(const uint8_t* weights)
    {
        uint32_t four;
        std::memcpy(&four, weights, sizeof four);
        const Vec words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
        return _mm_unpacklo_epi16(words, _mm_setzero_si128());
    }
    static Vec Add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
    static Vec Equal32(Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }

    using VecF = __m128;
    static VecF ToFloat(Vec a) { return _mm_cvtepi32_ps(a); }
    // Drops the fraction toward zero whatever the current rounding mode, like a C++ cast from
    // float to int.
    static Vec TruncToInt(VecF a) { return _mm_cvttps_epi32(a); }
    static VecF Set1F(float v) { return _mm_set1_ps(v); }
    static VecF SubF(VecF a, VecF b) { return _mm_sub_ps(a, b); }
    static VecF MulF(VecF a, VecF b) { return _mm_mul_ps(a, b); }
    static VecF SqrtF(VecF a) { return _mm_sqrt_ps(a); }

    using VecD = __m128d;
    // Double precision fits only two pixels in a register, so the colour helpers below load, test
    // and store 8 bytes at a time.
    static constexpr int32_t kDoubles = 2;
    // Splits two pixels into channels, with blue in byte 0, green in byte 1 and red in byte 2;
    // byte 3 is ignored. The scaling by factor is done in single precision and only then widened,
    // so the doubles carry float rounding; multiplying as doubles could give slightly different
    // values.
    static void LoadColours(const uint8_t* p, float factor, VecD& red, VecD& green, VecD& blue)
    {
        const Vec pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const auto channel = [&](Vec bytes) {
            const __m128 scaled =
                _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(bytes, _mm_set1_epi32(0xFF))), _mm_set1_ps(factor));
            return _mm_cvtps_pd(scaled);
        };
        blue = channel(pixels);
        green = channel(_mm_srli_epi32(pixels, 8));
        red = channel(_mm_srli_epi32(pixels, 16));
    }
    // Truncates each channel and merges it back without clamping, so inputs must already be within
    // 0..255 or their bits would spill into neighbouring channels. Red 10.9, green 20 and blue 30
    // become 0x0A141E.
    static void StoreColours(uint8_t* p, VecD red, VecD green, VecD blue)
    {
        const Vec colours = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(_mm_cvttpd_epi32(red), 16), _mm_slli_epi32(_mm_cvttpd_epi32(green), 8)),
            _mm_cvttpd_epi32(blue));
        // The old pixels are read again so that byte 3 can be kept; both the load and the store
        // touch just the 8 bytes of the two pixels.
        const Vec old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p),
                         _mm_or_si128(_mm_and_si128(old, _mm_set1_epi32(static_cast<int>(0xFF000000u))), colours));
    }
    // Comparing a pixel with itself shifted by one byte tests blue against green and green against
    // red at once: 0xFF404040 against 0x00FF4040 differs only above bit 15, which the mask
    // removes, so it counts as grey. The upper half of the register was loaded as zero and always
    // matches, which lets the test against 0xFFFF cover two pixels.
    static bool AllGrey(const uint8_t* p)
    {
        const Vec pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const Vec apart = _mm_and_si128(_mm_xor_si128(pixels, _mm_srli_epi32(pixels, 8)), _mm_set1_epi32(0xFFFF));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(apart, _mm_setzero_si128())) == 0xFFFF;
    }
    static VecD Set1D(double v) { return _mm_set1_pd(v); }
    static VecD AddD(VecD a, VecD b) { return _mm_add_pd(a, b); }
    static VecD SubD(VecD a, VecD b) { return _mm_sub_pd(a, b); }
    static VecD MulD(VecD a, VecD b) { return _mm_mul_pd(a, b); }
    static VecD DivD(VecD a, VecD b) { return _mm_div_pd(a, b); }
    // The operand order matters if a value is NaN: the instruction then returns b, and MinD does
    // the same.
    static VecD MaxD(VecD a, VecD b) { return _mm_max_pd(a, b); }
    static VecD MinD(VecD a, VecD b) { return _mm_min_pd(a, b); }
    // The values stay below 2^31.
    static VecD TruncD(VecD a) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(a)); }
    // Rounds to float precision and widens again, for steps whose result has to match arithmetic
    // stored in a float.
    static VecD ToSingleD(VecD a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
    static VecD EqualD(VecD a, VecD b) { return _mm_cmpeq_pd(a, b); }
    static VecD LessD(VecD a, VecD b) { return _mm_cmplt_pd(a, b); }
    static VecD GreaterD(VecD a, VecD b) { return _mm_cmpgt_pd(a, b); }
    static VecD GreaterEqualD(VecD a, VecD b) { return _mm_cmpge_pd(a, b); }
    // Blends bit by bit, so each mask lane must be all ones or all zeros, as the comparisons above
    // produce. Both a and b are evaluated in either case.
    static VecD SelectD(VecD mask, VecD a, VecD b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }

private:
    // The values in 16-bit lanes 0 to 3 over the channels of the four pixels.
    static void Spread(Vec words, int16_t channel3, Vec& low, Vec& high)
    {
        // Clears lanes 3 and 7, the byte 3 positions, so that channel3 can be merged in there.
        const Vec colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const Vec byte3 = _mm_set_epi16(channel3, 0, 0, 0, channel3, 0, 0, 0);
        // Doubling twice gives four copies of each word: w0,w0,w1,w1,... and then w0 four times
        // and w1 four times in low, with w2 and w3 likewise in high.
        const Vec pairs = _mm_unpacklo_epi16(words, words);
        low = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colourLanes), byte3);
        high = _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colourLanes), byte3);
    }
};
} // namespace

namespace spans = vectorspans;

void VectorCFuncs_SSE2::BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t done = spans::BlendMasked<Sse2>(m_pixelCount, source, destination, mask);
    // Pixels take 4 bytes and mask entries one, hence the different steps. If done is 0 the scalar
    // routine covers the whole run, and if it equals the pixel count nothing is left over.
    PixelSpans::BlendMasked<false>(source + 4 * done, destination + 4 * done, mask + done, m_pixelCount - done);
}

void VectorCFuncs_SSE2::BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t done = spans::BlendMaskedOpacity<Sse2>(m_pixelCount, source, destination, mask, m_opacity);
    PixelSpans::BlendMaskedOpacity<false>(source + 4 * done, destination + 4 * done, mask + done, m_opacity,
                                          m_pixelCount - done);
}

void VectorCFuncs_SSE2::BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    // With zero alpha the destination stays untouched, and neither routine is entered.
    if (alpha == 0)
        return;
    const int32_t done = spans::BlendConstant<Sse2>(m_pixelCount, source, destination, alpha);
    PixelSpans::BlendConstant<false>(source + 4 * done, destination + 4 * done, alpha, m_pixelCount - done);
}

void VectorCFuncs_SSE2::BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey)
{
    const int32_t done = spans::BlendOverGrey<Sse2>(m_pixelCount, source, destination, alpha, grey);
    PixelSpans::BlendOverGrey<false>(source + 4 * done, destination + 4 * done, alpha, grey, m_pixelCount - done);
}

void VectorCFuncs_SSE2::BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha)
{
    // The vector routine takes alpha before grey and the scalar one grey first. Both are uint8_t,
    // so a swapped pair would compile without complaint.
    const int32_t done = spans::BlendGreyInto<Sse2>(m_pixelCount, destination, alpha, grey);
    PixelSpans::BlendGreyInto<false>(grey, destination + 4 * done, alpha, m_pixelCount - done);
}

void VectorCFuncs_SSE2::AddLight(const uint8_t* source, uint8_t* destination)
{
    // The vector part gets no tables, while the scalar remainder looks its values up; a change to
    // the contents of either table would therefore affect only the remaining pixels.
    const int32_t done = spans::AddLight<Sse2>(m_pixelCount, source, destination);
    PixelSpans::AddLight(source + 4 * done, destination + 4 * done, m_clampTable, m_attenuationTable,
                         m_pixelCount - done);
}

void VectorCFuncs_SSE2::CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                        const uint8_t* maskA, const uint8_t* maskB)
{
    const int32_t done =
        spans::CrossFadeMasked<Sse2>(m_pixelCount, sourceA, sourceB, destination, maskA, maskB, m_opacity);
    // Five pointers move on together: the three pixel rows by 4 bytes a pixel and the two masks by
    // one.
    PixelSpans::CrossFadeMasked<false>(sourceA + 4 * done, sourceB + 4 * done, destination + 4 * done, maskA + done,
                                       maskB + done, m_opacity, m_pixelCount - done);
}

void VectorCFuncs_SSE2::Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output)
{
    const int32_t done = spans::Lerp<Sse2>(m_pixelCount, sourceA, sourceB, output, m_opacity);
    PixelSpans::Lerp<false>(sourceA + 4 * done, sourceB + 4 * done, output + 4 * done, m_opacity, m_pixelCount - done);
}

void VectorCFuncs_SSE2::AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    // A factor of zero adds nothing, so the run is skipped before any pixel is read.
    if (factor == 0)
        return;
    const int32_t done = spans::AddSaturatedScaled<Sse2>(m_pixelCount, source, destination, factor);
    PixelSpans::AddSaturatedScaled<false>(source + 4 * done, destination + 4 * done, m_clampTable, factor,
                                          m_pixelCount - done);
}

void VectorCFuncs_SSE2::AddSaturated(const uint8_t* source, uint8_t* destination)
{
    const int32_t done = spans::AddSaturated<Sse2>(m_pixelCount, source, destination);
    PixelSpans::AddSaturated<false>(source + 4 * done, destination + 4 * done, m_clampTable, m_pixelCount - done);
}

void VectorCFuncs_SSE2::Multiply(const uint8_t* source, uint8_t* destination)
{
    const int32_t done = spans::Multiply<Sse2>(m_pixelCount, source, destination);
    PixelSpans::Multiply<false>(source + 4 * done, destination + 4 * done, m_pixelCount - done);
}

void VectorCFuncs_SSE2::ConvertTo565(const uint8_t* source, uint16_t* destination)
{
    // The true argument selects the 565 layout and false the 555 one used below. The destination
    // is a uint16_t pointer, so it advances by done elements, not by 4 * done.
    const int32_t done = spans::ConvertTo16Bit<Sse2, true>(m_pixelCount, source, destination);
    PixelSpans::ConvertTo565(source + 4 * done, destination + done, m_pixelCount - done);
}

void VectorCFuncs_SSE2::ConvertTo555(const uint8_t* source, uint16_t* destination)
{
    const int32_t done = spans::ConvertTo16Bit<Sse2, false>(m_pixelCount, source, destination);
    PixelSpans::ConvertTo555(source + 4 * done, destination + done, m_pixelCount - done);
}

void VectorCFuncs_SSE2::Fill(uint8_t value, uint8_t* destination)
{
    // Unlike the others this reports success, not a count: the vector routine either handles the
    // complete run or returns false, and then the scalar fill does it from the first pixel.
    if (!spans::Fill<Sse2>(m_pixelCount, value, destination))
        PixelSpans::Fill(value, destination, m_pixelCount);
}

void VectorCFuncs_SSE2::AdjustHSV(uint8_t* pixels)
{
    // Remainder pixels are adjusted in place too, so the start must move by exactly done; an
    // overlap would apply the shift twice to some pixels.
    const int32_t done = spans::AdjustHSV<Sse2>(m_pixelCount, pixels, m_hueShift, m_saturationDelta, m_valueDelta);
    PixelSpans::AdjustHSV(pixels + 4 * done, m_hueShift, m_saturationDelta, m_valueDelta, m_pixelCount - done);
}

void VectorCFuncs_SSE2::AddPerChannel(uint8_t* pixels)
{
    // All three offsets must be zero to skip the run; a single nonzero one sends every pixel
    // through the addition.
    if (m_redOffset == 0 && m_greenOffset == 0 && m_blueOffset == 0)
        return;
    const int32_t done = spans::AddPerChannel<Sse2>(m_pixelCount, pixels, m_redOffset, m_greenOffset, m_blueOffset);
    PixelSpans::AddPerChannel(pixels + 4 * done, m_redOffset, m_greenOffset, m_blueOffset, m_pixelCount - done);
}

#endif

} // namespace GFX
