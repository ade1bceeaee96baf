#pragma once

#include <cstdint>

// What the C allocator holds: the bytes its callers have in use, and the bytes it keeps although
// they were freed (a heap that grew for a load and was not given back). Read from the allocator
// itself, so the figures cover every library of the process.
namespace platform {
struct HeapUsage
{
    uint64_t inUseBytes = 0;
    uint64_t freeHeldBytes = 0;
    // Allocations the allocator placed in mappings of their own (large pictures and buffers).
    uint64_t mappedBytes = 0;
};
HeapUsage ReadHeapUsage();
// Hands the allocator's free pages back to the system, after a large release in the middle of the
// heap that the allocator would otherwise keep for the next load.
void GiveBackFreeHeap();
} // namespace platform
