// The streams loop in AVX2's registers, called only where the processor has them.
#include "bench/MemoryStreams.h"

#include <cstring>

#pragma GCC target("avx2")

#include "bench/MemoryStreamsLoop.h"

MemoryStreams::Mover MemoryStreams::Wide::Pick(const Row& row)
{
    return PickLoop(row);
}
