// The memory traffic of a pixel kind without its arithmetic: every row of a frame or mask the kind
// reads is loaded, and the row it writes is stored, with one xor a register to keep the loads.
// A kind that works on every pixel cannot run faster than its streams; one that skips pixels (empty
// masks, black light) can. Comparing a kind with its streams shows how much of its time is
// arithmetic; comparing it with memcpy mixes that up with how many frames it must read.
#pragma once

#include <cstdint>

namespace MemoryStreams {

// One row's streams (the pixels a whole number of 32, as the benchmark's rows are): up to three
// frames of 4 bytes a pixel and two masks of 1 byte a pixel read, one row of `outputBytes` a pixel
// written (4, or 2 for a 16-bit frame).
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

using Mover = void (*)(const Row&);

// The loop for `row`'s counts, built once for AVX2's registers (Wide) and once for the baseline's
// (Narrow) from MemoryStreamsLoop.h.
namespace Wide {
Mover Pick(const Row& row);
}
namespace Narrow {
Mover Pick(const Row& row);
}

// The loop in AVX2's registers when `wide` (the processor runs them), else in the baseline's.
inline Mover Pick(const Row& row, bool wide)
{
    return wide ? Wide::Pick(row) : Narrow::Pick(row);
}

} // namespace MemoryStreams
