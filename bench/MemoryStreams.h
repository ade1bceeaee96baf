// The memory traffic of a pixel kind without its arithmetic: every row of a frame or mask the kind
// reads is loaded, and the row it writes is stored, with one xor a register to keep the loads.
// A kind that works on every pixel cannot run faster than its streams; one that skips pixels (empty
// masks, black light) can. Comparing a kind with its streams shows how much of its time is
// arithmetic; comparing it with memcpy mixes that up with how many frames it must read.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace MemoryStreams {

// One row's streams (the pixels a whole number of steps, as the benchmark's rows are): up to three frames of 4 bytes a
// pixel and two masks of 1 byte a pixel read, one row of `outputBytes` a pixel written (4, or 2 for a 16-bit frame).
struct Row
{
    const uint8_t* frames[3] = {};
    int frameCount = 0;
    const uint8_t* masks[2] = {};
    int maskCount = 0;
    uint8_t* output = nullptr;
    int outputBytes = 4;
    int pixels = 0;
};

// The xor of pixel `at` on of every frame (one register).
template <int Frames> __attribute__((target("avx2"))) inline __m256i FramesAVX2(const Row& row, int at)
{
    __m256i v = _mm256_setzero_si256();
    for (int k = 0; k < Frames; ++k)
        v = _mm256_xor_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.frames[k] + 4 * at)));
    return v;
}

template <int OutputBytes> __attribute__((target("avx2"))) inline void StoreAVX2(const Row& row, int at, __m256i v)
{
    if constexpr (OutputBytes == 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row.output + 4 * at), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.output + 2 * at), _mm256_castsi256_si128(v));
}

// Four registers of pixels per step, with each mask read as one register for all four (as the
// masked kinds read them): AVX2's 32 pixels, SSE2's 16. The counts are template arguments so that
// the loop holds nothing but the loads, the xors and the stores.
template <int Frames, int Masks, int OutputBytes> __attribute__((target("avx2"))) void MoveAVX2(const Row& row)
{
    const int steps = row.pixels / 32;
    for (int step = 0; step < steps; ++step) {
        const int i = step * 32;
        __m256i v0 = FramesAVX2<Frames>(row, i);
        const __m256i v1 = FramesAVX2<Frames>(row, i + 8);
        const __m256i v2 = FramesAVX2<Frames>(row, i + 16);
        const __m256i v3 = FramesAVX2<Frames>(row, i + 24);
        for (int k = 0; k < Masks; ++k)
            v0 = _mm256_xor_si256(v0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.masks[k] + i)));
        StoreAVX2<OutputBytes>(row, i, v0);
        StoreAVX2<OutputBytes>(row, i + 8, v1);
        StoreAVX2<OutputBytes>(row, i + 16, v2);
        StoreAVX2<OutputBytes>(row, i + 24, v3);
    }
}

template <int Frames> inline __m128i FramesSSE2(const Row& row, int at)
{
    __m128i v = _mm_setzero_si128();
    for (int k = 0; k < Frames; ++k)
        v = _mm_xor_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.frames[k] + 4 * at)));
    return v;
}

template <int OutputBytes> inline void StoreSSE2(const Row& row, int at, __m128i v)
{
    if constexpr (OutputBytes == 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.output + 4 * at), v);
    else
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row.output + 2 * at), v);
}

template <int Frames, int Masks, int OutputBytes> void MoveSSE2(const Row& row)
{
    const int steps = row.pixels / 16;
    for (int step = 0; step < steps; ++step) {
        const int i = step * 16;
        __m128i v0 = FramesSSE2<Frames>(row, i);
        const __m128i v1 = FramesSSE2<Frames>(row, i + 4);
        const __m128i v2 = FramesSSE2<Frames>(row, i + 8);
        const __m128i v3 = FramesSSE2<Frames>(row, i + 12);
        for (int k = 0; k < Masks; ++k)
            v0 = _mm_xor_si128(v0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.masks[k] + i)));
        StoreSSE2<OutputBytes>(row, i, v0);
        StoreSSE2<OutputBytes>(row, i + 4, v1);
        StoreSSE2<OutputBytes>(row, i + 8, v2);
        StoreSSE2<OutputBytes>(row, i + 12, v3);
    }
}

using Mover = void (*)(const Row&);

// The loop for `row`'s counts, in the widest registers this processor has.
template <int Frames, int Masks> Mover PickOutput(const Row& row, bool avx2)
{
    if (row.outputBytes == 2)
        return avx2 ? &MoveAVX2<Frames, Masks, 2> : &MoveSSE2<Frames, Masks, 2>;
    return avx2 ? &MoveAVX2<Frames, Masks, 4> : &MoveSSE2<Frames, Masks, 4>;
}

template <int Frames> Mover PickMasks(const Row& row, bool avx2)
{
    switch (row.maskCount) {
    case 0:
        return PickOutput<Frames, 0>(row, avx2);
    case 1:
        return PickOutput<Frames, 1>(row, avx2);
    default:
        return PickOutput<Frames, 2>(row, avx2);
    }
}

inline Mover Pick(const Row& row)
{
    const bool avx2 = __builtin_cpu_supports("avx2");
    switch (row.frameCount) {
    case 0:
        return PickMasks<0>(row, avx2);
    case 1:
        return PickMasks<1>(row, avx2);
    case 2:
        return PickMasks<2>(row, avx2);
    default:
        return PickMasks<3>(row, avx2);
    }
}

} // namespace MemoryStreams
