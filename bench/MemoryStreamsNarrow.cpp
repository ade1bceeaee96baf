// The streams loop in the baseline's registers.
#include "bench/MemoryStreams.h"

#include <cstring>

// The loop passes 32-byte vectors between functions of this file only, so the ABI of passing them
// without AVX does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "bench/MemoryStreamsLoop.h"

MemoryStreams::Mover MemoryStreams::Narrow::Pick(const Row& row)
{
    return PickLoop(row);
}
