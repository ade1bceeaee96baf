/*
 * Runs the pixel operations with AVX2, up to eight 32-bit pixels per register, on x86-64 builds.
 * The Avx2 struct wraps the intrinsics under the names that the templates of VectorSpans.h are
 * instantiated with. Most operations call such a template, get back the number of pixels it
 * finished and let the reference routine in PixelSpans do the rest from there. Both halves read
 * the same members (pixel count, opacity, colour shifts), so these have to be set before an
 * operation is called. The constructor, destructor and GetName come before the switch to AVX2
 * code.
 */
#include "engine/render/VectorCFuncs_AVX2.h"

#include "engine/render/PixelSpans.h"

#include <cstdint>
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

// Like the constructor and destructor, this is also built where the AVX2 part below is left out.
const char* VectorCFuncs_AVX2::GetName() const
{
    return GetVectorCFuncsSetName(static_cast<int32_t>(TVectorCFuncsSetId::AVX2));
}

#if defined(__x86_64__)

} // namespace GFX

// Everything from here on may use AVX2, and nothing else in the program does: these functions are
// only reached through an object that is created after the processor has been asked. Headers are
// included above this line so that no shared inline code gets compiled for AVX2; the vector body is
// the exception, as its templates get copies of their own for the AVX2 traits alone.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "engine/render/VectorSpans.h"

namespace GFX {

namespace {
// Eight pixels (32 bytes) a register. Byte unpacks act within each 128-bit half, so the low 16-bit
// lanes hold pixels 0, 1 | 4, 5 and the high ones 2, 3 | 6, 7; the packs put them back.
struct Avx2
{
    using Vec = __m256i;
    static constexpr int32_t kPixels = 8;
    static constexpr bool kHasByteMultiplyAdd = true;
    static constexpr bool kHasByteSelect = true;

    static Vec Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    // The address must be a multiple of 32, or the instruction faults; Store takes any address.
    static void StoreAligned(uint8_t* p, Vec v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec Set1x8(int8_t v) { return _mm256_set1_epi8(v); }
    static Vec Set1x16(int16_t v) { return _mm256_set1_epi16(v); }
    static Vec Set1x32(int32_t v) { return _mm256_set1_epi32(v); }
    // Repeats four 16-bit values for each widened pixel: c0 meets byte 0 (blue), c1 green, c2 red
    // and c3 byte 3.
    static Vec Lanes16(int16_t c0, int16_t c1, int16_t c2, int16_t c3)
    {
        return _mm256_setr_epi16(c0, c1, c2, c3, c0, c1, c2, c3, c0, c1, c2, c3, c0, c1, c2, c3);
    }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    // Inverts the first operand, not the second: the result is ~a & b.
    static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
    // The top bit of each byte in `which` decides: 0x80 or 0xFF takes `chosen`, 0x7F takes
    // `other`. The intrinsic expects the fallback first, hence the swapped arguments.
    static Vec SelectBytes(Vec which, Vec chosen, Vec other) { return _mm256_blendv_epi8(other, chosen, which); }
    // With Zero() as the second operand this widens bytes to 16-bit lanes, since the zeros become
    // the high bytes.
    static Vec Unpack8Low(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
    static Vec Unpack8High(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
    static Vec Add8(Vec a, Vec b) { return _mm256_add_epi8(a, b); }
    static Vec Sub8(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
    static Vec AddSaturateU8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
    static Vec SubSaturateU8(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
    static Vec MinU8(Vec a, Vec b) { return _mm256_min_epu8(a, b); }
    static Vec Equal8(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    template <int N> static Vec ShiftLeft16(Vec a) { return _mm256_slli_epi16(a, N); }
    template <int N> static Vec ShiftRight16(Vec a) { return _mm256_srli_epi16(a, N); }
    // Copies the sign bit in, where ShiftRight16 brings in zeros: 0xFF00 shifted by 8 gives 0xFFFF
    // here and 0x00FF there.
    template <int N> static Vec ShiftRightArith16(Vec a) { return _mm256_srai_epi16(a, N); }
    template <int N> static Vec ShiftRight32(Vec a) { return _mm256_srli_epi32(a, N); }
    template <int N> static Vec ShiftLeft32(Vec a) { return _mm256_slli_epi32(a, N); }
    // Upper 16 bits of the signed product; MulHighU16 is the unsigned form. For 0x8000 times 2
    // this gives -1 and the unsigned one 1, so they are not interchangeable once a lane can reach
    // 0x8000.
    static Vec MulHigh16(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
    static Vec MulHighU16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec MulLow16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    // Reads the lanes as signed and clamps them to 0 to 255: -5 becomes 0 and 300 becomes 255.
    // PackS16 clamps to -128 to 127 instead.
    static Vec PackU16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
    static Vec PackS16(Vec a, Vec b) { return _mm256_packs_epi16(a, b); }
    // The pack works within each half; the permute puts the words back in pixel order.
    static Vec PackDwords(Vec a, Vec b) { return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8); }
    static bool AllZero(Vec a) { return _mm256_testz_si256(a, a) != 0; }
    // The test checks that no bit of the all-ones register is missing from `a`, so a single clear
    // bit anywhere makes it false.
    static bool AllOnes(Vec a) { return _mm256_testc_si256(a, _mm256_set1_epi8(-1)) != 0; }
    // Bit i of the result is the top bit of byte i, so a byte comparison yields one bit per byte,
    // four per pixel.
    static uint32_t ByteSigns(Vec a) { return static_cast<uint32_t>(_mm256_movemask_epi8(a)); }
    // Turns eight byte weights into 16-bit lanes that line up with Unpack8Low and Unpack8High:
    // `low` gets weights 0, 1 | 4, 5 and `high` gets 2, 3 | 6, 7. Each weight fills the three
    // colour lanes of its pixel, and the lane of byte 3 gets zero.
    static void SpreadBytes(const uint8_t* weights, Vec& low, Vec& high)
    {
        // A shuffle index with its top bit set writes a zero byte, which serves both as the high
        // byte of each lane and as the weight of byte 3.
        constexpr char Z = static_cast<char>(0x80);
        const Vec lowOrder = _mm256_setr_epi8(0, Z, 0, Z, 0, Z, Z, Z, 1, Z, 1, Z, 1, Z, Z, Z, //
                                              4, Z, 4, Z, 4, Z, Z, Z, 5, Z, 5, Z, 5, Z, Z, Z);
        const Vec highOrder = _mm256_setr_epi8(2, Z, 2, Z, 2, Z, Z, Z, 3, Z, 3, Z, 3, Z, Z, Z, //
                                               6, Z, 6, Z, 6, Z, Z, Z, 7, Z, 7, Z, 7, Z, Z, Z);
        const Vec all = EightBytes(weights);
        low = _mm256_shuffle_epi8(all, lowOrder);
        high = _mm256_shuffle_epi8(all, highOrder);
    }
    // Copies each 32-bit value into the three colour lanes of its pixel and puts channel3 into the
    // fourth. A value of 5 with channel3 256 becomes 5, 5, 5, 256. The values must fit in 16 bits,
    // or their upper half mixes with the shifted copy.
    static void SpreadDwords(Vec values, int16_t channel3, Vec& low, Vec& high)
    {
        const Vec pairs = _mm256_or_si256(values, _mm256_slli_epi32(values, 16));
        const Vec byte3 = _mm256_set1_epi16(channel3);
        // The unpack doubles each pair to four equal lanes; mask 0x88 then replaces lanes 3 and 7
        // of each half, the two that belong to byte 3.
        low = _mm256_blend_epi16(_mm256_unpacklo_epi32(pairs, pairs), byte3, 0x88);
        high = _mm256_blend_epi16(_mm256_unpackhi_epi32(pairs, pairs), byte3, 0x88);
    }
    static Vec WeightDwords(const uint8_t* weights)
    {
        // This widening crosses the 128-bit halves, so weight i lands in 32-bit lane i with no
        // reordering.
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights)));
    }
    static Vec Add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec Equal32(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }

    using VecF = __m256;
    static VecF ToFloat(Vec a) { return _mm256_cvtepi32_ps(a); }
    // Drops the fraction like a C++ cast: 2.9 gives 2 and -2.9 gives -2.
    static Vec TruncToInt(VecF a) { return _mm256_cvttps_epi32(a); }
    static VecF Set1F(float v) { return _mm256_set1_ps(v); }
    static VecF SubF(VecF a, VecF b) { return _mm256_sub_ps(a, b); }
    static VecF MulF(VecF a, VecF b) { return _mm256_mul_ps(a, b); }
    static VecF SqrtF(VecF a) { return _mm256_sqrt_ps(a); }

    using VecD = __m256d;
    static constexpr int32_t kDoubles = 4;
    // Splits four pixels (16 bytes) into doubles per channel, with blue in byte 0, green in byte 1
    // and red in byte 2.
    static void LoadColours(const uint8_t* p, float factor, VecD& red, VecD& green, VecD& blue)
    {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto channel = [&](__m128i bytes) {
            // The product is taken in single precision and widened afterwards, so it carries the
            // rounding of a float; multiplying as doubles could give different low digits.
            const __m128 scaled =
                _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(bytes, _mm_set1_epi32(0xFF))), _mm_set1_ps(factor));
            return _mm256_cvtps_pd(scaled);
        };
        blue = channel(pixels);
        green = channel(_mm_srli_epi32(pixels, 8));
        red = channel(_mm_srli_epi32(pixels, 16));
    }
    // Writes four pixels back, dropping fractions. Nothing clamps here: each channel must truncate
    // to 0 to 255, since a blue of 256 would set the lowest bit of green.
    static void StoreColours(uint8_t* p, VecD red, VecD green, VecD blue)
    {
        const __m128i colours = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(_mm256_cvttpd_epi32(red), 16), _mm_slli_epi32(_mm256_cvttpd_epi32(green), 8)),
            _mm256_cvttpd_epi32(blue));
        // The destination is read again so that its byte 3 survives; only the three colour bytes
        // are replaced.
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_or_si128(_mm_and_si128(old, _mm_set1_epi32(static_cast<int>(0xFF000000u))), colours));
    }
    // Whether all four pixels at `p` have equal red, green and blue.
    static bool AllGrey(const uint8_t* p)
    {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // After the shift, bits 0 to 7 compare blue with green and bits 8 to 15 green with red.
        // The mask 0xFFFF leaves out the bits that involve byte 3: 0x80404040 gives 0x80C00000 and
        // counts as grey.
        const __m128i apart = _mm_xor_si128(pixels, _mm_srli_epi32(pixels, 8));
        return _mm_testz_si128(apart, _mm_set1_epi32(0xFFFF)) != 0;
    }
    static VecD Set1D(double v) { return _mm256_set1_pd(v); }
    static VecD AddD(VecD a, VecD b) { return _mm256_add_pd(a, b); }
    static VecD SubD(VecD a, VecD b) { return _mm256_sub_pd(a, b); }
    static VecD MulD(VecD a, VecD b) { return _mm256_mul_pd(a, b); }
    static VecD DivD(VecD a, VecD b) { return _mm256_div_pd(a, b); }
    // When either operand is NaN, the instruction returns the second one, so the order of the
    // arguments matters; MinD does the same.
    static VecD MaxD(VecD a, VecD b) { return _mm256_max_pd(a, b); }
    static VecD MinD(VecD a, VecD b) { return _mm256_min_pd(a, b); }
    static VecD TruncD(VecD a) { return _mm256_round_pd(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    // Rounds to single precision and widens again, giving the value a float variable would have
    // held at this point.
    static VecD ToSingleD(VecD a) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(a)); }
    // The comparisons produce masks for SelectD, all ones where true and zero elsewhere. They are
    // ordered, so a lane with a NaN compares as false.
    static VecD EqualD(VecD a, VecD b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static VecD LessD(VecD a, VecD b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static VecD GreaterD(VecD a, VecD b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static VecD GreaterEqualD(VecD a, VecD b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    // Takes `a` where the mask is set and `b` elsewhere; the intrinsic wants them the other way
    // round.
    static VecD SelectD(VecD mask, VecD a, VecD b) { return _mm256_blendv_pd(b, a, mask); }

    // Puts weight i on the three colour bytes of pixel i and zero on byte 3, in the plain pixel
    // order of a loaded register rather than the split order of SpreadBytes.
    static Vec ByteWeights(const uint8_t* weights)
    {
        constexpr char Z = static_cast<char>(0x80);
        const Vec perByte = _mm256_setr_epi8(0, 0, 0, Z, 1, 1, 1, Z, 2, 2, 2, Z, 3, 3, 3, Z, //
                                             4, 4, 4, Z, 5, 5, 5, Z, 6, 6, 6, Z, 7, 7, 7, Z);
        return _mm256_shuffle_epi8(EightBytes(weights), perByte);
    }
    // Multiplies unsigned by signed bytes and adds neighbouring products into 16 bits with
    // saturation, so the operands cannot be swapped. Two products of 255 times 127 make 64770,
    // which is cut to 32767.
    static Vec MultiplyAddBytes(Vec unsignedBytes, Vec signedBytes)
    {
        return _mm256_maddubs_epi16(unsignedBytes, signedBytes);
    }
    // Adds neighbouring signed products into 32-bit lanes: 2, 3 times 10, 100 gives 320.
    static Vec MultiplyAddWords(Vec a, Vec b) { return _mm256_madd_epi16(a, b); }
    // Fills only the lowest 64-bit lane and zeroes the rest, so of the WeightsOfRegister variants
    // only K = 0 finds these weights.
    static Vec LoadWeights(const uint8_t* weights)
    {
        return _mm256_zextsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights)));
    }
    template <int K> static Vec WeightsOfRegister(Vec weights)
    {
        constexpr char Z = static_cast<char>(0x80);
        const Vec perByte = _mm256_setr_epi8(0, 0, 0, Z, 1, 1, 1, Z, 2, 2, 2, Z, 3, 3, 3, Z, //
                                             4, 4, 4, Z, 5, 5, 5, Z, 6, 6, 6, Z, 7, 7, 7, Z);
        // K must be 0 to 3. K * 0x55 repeats the two-bit lane number four times, so lane K is
        // copied to all four lanes; the shuffle needs that because it cannot fetch bytes from the
        // other half.
        return _mm256_shuffle_epi8(_mm256_permute4x64_epi64(weights, K * 0x55), perByte);
    }

private:
    // The eight bytes in every 64-bit lane.
    static Vec EightBytes(const uint8_t* bytes)
    {
        uint64_t eight;
        // Copying avoids any alignment demand on the weights; exactly eight bytes are read and
        // must be readable.
        std::memcpy(&eight, bytes, sizeof eight);
        return _mm256_set1_epi64x(static_cast<long long>(eight));
    }
};
} // namespace

namespace spans = vectorspans;

void VectorCFuncs_AVX2::BlendMasked(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    // Images advance four bytes per pixel and the mask one. With 21 pixels and `done` at 16, the
    // reference starts at image byte 64 and mask byte 16 and handles the last 5.
    const int32_t done = spans::BlendMasked<Avx2>(m_pixelCount, source, destination, mask);
    PixelSpans::BlendMasked<false>(source + 4 * done, destination + 4 * done, mask + done, m_pixelCount - done);
}

void VectorCFuncs_AVX2::BlendMaskedOpacity(const uint8_t* source, uint8_t* destination, const uint8_t* mask)
{
    const int32_t done = spans::BlendMaskedOpacity<Avx2>(m_pixelCount, source, destination, mask, m_opacity);
    PixelSpans::BlendMaskedOpacity<false>(source + 4 * done, destination + 4 * done, mask + done, m_opacity,
                                          m_pixelCount - done);
}

void VectorCFuncs_AVX2::BlendConstant(const uint8_t* source, uint8_t* destination, uint8_t alpha)
{
    // With alpha 0 the destination stays as it is, and neither routine runs.
    if (alpha == 0)
        return;
    const int32_t done = spans::BlendConstant<Avx2>(m_pixelCount, source, destination, alpha);
    PixelSpans::BlendConstant<false>(source + 4 * done, destination + 4 * done, alpha, m_pixelCount - done);
}

void VectorCFuncs_AVX2::BlendOverGrey(const uint8_t* source, uint8_t* destination, uint8_t alpha, uint8_t grey)
{
    const int32_t done = spans::BlendOverGrey<Avx2>(m_pixelCount, source, destination, alpha, grey);
    PixelSpans::BlendOverGrey<false>(source + 4 * done, destination + 4 * done, alpha, grey, m_pixelCount - done);
}

void VectorCFuncs_AVX2::BlendGreyInto(uint8_t grey, uint8_t* destination, uint8_t alpha)
{
    // The template takes alpha before grey, while the reference takes grey first. Both are
    // uint8_t, so the compiler would not notice a swap.
    const int32_t done = spans::BlendGreyInto<Avx2>(m_pixelCount, destination, alpha, grey);
    PixelSpans::BlendGreyInto<false>(grey, destination + 4 * done, alpha, m_pixelCount - done);
}

void VectorCFuncs_AVX2::AddLight(const uint8_t* source, uint8_t* destination)
{
    // The vector body gets no lookup tables and works the result out itself; only the tail reads
    // them. A change to the table contents would therefore show in the tail pixels alone.
    const int32_t done = spans::AddLight<Avx2>(m_pixelCount, source, destination);
    PixelSpans::AddLight(source + 4 * done, destination + 4 * done, m_clampTable, m_attenuationTable,
                         m_pixelCount - done);
}

void VectorCFuncs_AVX2::CrossFadeMasked(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* destination,
                                        const uint8_t* maskA, const uint8_t* maskB)
{
    // Three images and two masks move together here; a wrong offset on one of them would pair the
    // tail with pixels or weights from another position.
    const int32_t done =
        spans::CrossFadeMasked<Avx2>(m_pixelCount, sourceA, sourceB, destination, maskA, maskB, m_opacity);
    PixelSpans::CrossFadeMasked<false>(sourceA + 4 * done, sourceB + 4 * done, destination + 4 * done, maskA + done,
                                       maskB + done, m_opacity, m_pixelCount - done);
}

void VectorCFuncs_AVX2::Lerp(const uint8_t* sourceA, const uint8_t* sourceB, uint8_t* output)
{
    const int32_t done = spans::Lerp<Avx2>(m_pixelCount, sourceA, sourceB, output, m_opacity);
    PixelSpans::Lerp<false>(sourceA + 4 * done, sourceB + 4 * done, output + 4 * done, m_opacity, m_pixelCount - done);
}

void VectorCFuncs_AVX2::AddSaturatedScaled(const uint8_t* source, uint8_t* destination, uint8_t factor)
{
    // Factor 0 adds nothing, so the destination is left alone.
    if (factor == 0)
        return;
    const int32_t done = spans::AddSaturatedScaled<Avx2>(m_pixelCount, source, destination, factor);
    PixelSpans::AddSaturatedScaled<false>(source + 4 * done, destination + 4 * done, m_clampTable, factor,
                                          m_pixelCount - done);
}

void VectorCFuncs_AVX2::AddSaturated(const uint8_t* source, uint8_t* destination)
{
    const int32_t done = spans::AddSaturated<Avx2>(m_pixelCount, source, destination);
    PixelSpans::AddSaturated<false>(source + 4 * done, destination + 4 * done, m_clampTable, m_pixelCount - done);
}

void VectorCFuncs_AVX2::Multiply(const uint8_t* source, uint8_t* destination)
{
    const int32_t done = spans::Multiply<Avx2>(m_pixelCount, source, destination);
    PixelSpans::Multiply<false>(source + 4 * done, destination + 4 * done, m_pixelCount - done);
}

void VectorCFuncs_AVX2::ConvertTo565(const uint8_t* source, uint16_t* destination)
{
    // The destination counts in 16-bit elements, so it advances by `done` while the byte pointer
    // of the source advances by 4 * done. The template flag `true` selects the 565 layout, `false`
    // the 555 one.
    const int32_t done = spans::ConvertTo16Bit<Avx2, true>(m_pixelCount, source, destination);
    PixelSpans::ConvertTo565(source + 4 * done, destination + done, m_pixelCount - done);
}

void VectorCFuncs_AVX2::ConvertTo555(const uint8_t* source, uint16_t* destination)
{
    const int32_t done = spans::ConvertTo16Bit<Avx2, false>(m_pixelCount, source, destination);
    PixelSpans::ConvertTo555(source + 4 * done, destination + done, m_pixelCount - done);
}

void VectorCFuncs_AVX2::Fill(uint8_t value, uint8_t* destination)
{
    // Unlike the other templates this one returns a yes or no instead of a count: on false the
    // reference fills the whole span from its first pixel.
    if (!spans::Fill<Avx2>(m_pixelCount, value, destination))
        PixelSpans::Fill(value, destination, m_pixelCount);
}

void VectorCFuncs_AVX2::AdjustHSV(uint8_t* pixels)
{
    // The pixels are changed in place, so the tail must begin exactly at `done`: a pixel handled
    // by both routines would be shifted twice.
    const int32_t done = spans::AdjustHSV<Avx2>(m_pixelCount, pixels, m_hueShift, m_saturationDelta, m_valueDelta);
    PixelSpans::AdjustHSV(pixels + 4 * done, m_hueShift, m_saturationDelta, m_valueDelta, m_pixelCount - done);
}

void VectorCFuncs_AVX2::AddPerChannel(uint8_t* pixels)
{
    // Three zero offsets would change nothing, so the span is skipped.
    if (m_redOffset == 0 && m_greenOffset == 0 && m_blueOffset == 0)
        return;
    const int32_t done = spans::AddPerChannel<Avx2>(m_pixelCount, pixels, m_redOffset, m_greenOffset, m_blueOffset);
    PixelSpans::AddPerChannel(pixels + 4 * done, m_redOffset, m_greenOffset, m_blueOffset, m_pixelCount - done);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

} // namespace GFX
