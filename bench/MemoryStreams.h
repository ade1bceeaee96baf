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

// One row's streams: up to three frames of 4 bytes a pixel and two masks of 1 byte a pixel read,
// one row of `outputBytes` a pixel written (4, or 2 for a 16-bit frame).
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

// 32-byte registers: eight pixels of each frame and eight bytes of each mask per step. The counts
// are template arguments so that the loop holds nothing but the loads, the xors and the store.
template <int Frames, int Masks, int OutputBytes> __attribute__((target("avx2"))) void MoveAVX2(const Row& row)
{
    const int steps = row.pixels / 8;
    for (int step = 0; step < steps; ++step) {
        const int i = step * 8;
        __m256i v = _mm256_setzero_si256();
        for (int k = 0; k < Frames; ++k)
            v = _mm256_xor_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.frames[k] + 4 * i)));
        for (int k = 0; k < Masks; ++k) {
            int64_t bytes;
            std::memcpy(&bytes, row.masks[k] + i, sizeof bytes);
            v = _mm256_xor_si256(v, _mm256_set1_epi64x(bytes));
        }
        if constexpr (OutputBytes == 4)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row.output + 4 * i), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row.output + 2 * i), _mm256_castsi256_si128(v));
    }
}

// 16-byte registers, for processors without AVX2.
template <int Frames, int Masks, int OutputBytes> void MoveSSE2(const Row& row)
{
    const int steps = row.pixels / 4;
    for (int step = 0; step < steps; ++step) {
        const int i = step * 4;
        __m128i v = _mm_setzero_si128();
        for (int k = 0; k < Frames; ++k)
            v = _mm_xor_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.frames[k] + 4 * i)));
        for (int k = 0; k < Masks; ++k) {
            int32_t bytes;
            std::memcpy(&bytes, row.masks[k] + i, sizeof bytes);
            v = _mm_xor_si128(v, _mm_set1_epi32(bytes));
        }
        if constexpr (OutputBytes == 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row.output + 4 * i), v);
        else
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row.output + 2 * i), v);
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
