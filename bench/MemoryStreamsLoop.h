// The streams loop, included by one file built for AVX2 and one for the baseline: the compiler lays
// the 32-byte vectors below into one register or two. Everything here has internal linkage, so the
// two builds stay apart.
#pragma once

#include "bench/MemoryStreams.h"

#include <cstring>

namespace MemoryStreams {

namespace {

using Bytes = uint8_t __attribute__((vector_size(32)));

Bytes Load(const uint8_t* from)
{
    Bytes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// The xor of every frame's 8 pixels from `at` on.
template <int Frames> Bytes FramesAt(const Row& row, int at)
{
    Bytes v = {};
    for (int k = 0; k < Frames; ++k)
        v ^= Load(row.frames[k] + 4 * at);
    return v;
}

template <int OutputBytes> void StoreAt(const Row& row, int at, Bytes v)
{
    std::memcpy(row.output + OutputBytes * at, &v, std::size_t(8 * OutputBytes));
}

// Four registers of 8 pixels per step, with each mask read once for all four (as the masked kinds
// read them). The counts are template arguments so that the loop holds nothing but the loads, the
// xors and the stores.
template <int Frames, int Masks, int OutputBytes> void Move(const Row& row)
{
    const int steps = row.pixels / 32;
    for (int step = 0; step < steps; ++step) {
        const int i = step * 32;
        Bytes v0 = FramesAt<Frames>(row, i);
        const Bytes v1 = FramesAt<Frames>(row, i + 8);
        const Bytes v2 = FramesAt<Frames>(row, i + 16);
        const Bytes v3 = FramesAt<Frames>(row, i + 24);
        for (int k = 0; k < Masks; ++k)
            v0 ^= Load(row.masks[k] + i);
        StoreAt<OutputBytes>(row, i, v0);
        StoreAt<OutputBytes>(row, i + 8, v1);
        StoreAt<OutputBytes>(row, i + 16, v2);
        StoreAt<OutputBytes>(row, i + 24, v3);
    }
}

template <int Frames, int Masks> Mover PickOutput(const Row& row)
{
    return row.outputBytes == 2 ? &Move<Frames, Masks, 2> : &Move<Frames, Masks, 4>;
}

template <int Frames> Mover PickMasks(const Row& row)
{
    switch (row.maskCount) {
    case 0:
        return PickOutput<Frames, 0>(row);
    case 1:
        return PickOutput<Frames, 1>(row);
    default:
        return PickOutput<Frames, 2>(row);
    }
}

// The loop for `row`'s counts.
Mover PickLoop(const Row& row)
{
    switch (row.frameCount) {
    case 0:
        return PickMasks<0>(row);
    case 1:
        return PickMasks<1>(row);
    case 2:
        return PickMasks<2>(row);
    default:
        return PickMasks<3>(row);
    }
}

} // namespace

} // namespace MemoryStreams
