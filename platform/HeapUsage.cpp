#include "platform/HeapUsage.h"

#include <malloc.h>

namespace platform {

HeapUsage ReadHeapUsage()
{
    // Counts the main heap and every thread's arena.
    const struct mallinfo2 info = mallinfo2();
    HeapUsage usage;
    usage.inUseBytes = uint64_t(info.uordblks) + uint64_t(info.hblkhd);
    usage.freeHeldBytes = uint64_t(info.fordblks);
    usage.mappedBytes = uint64_t(info.hblkhd);
    return usage;
}

void GiveBackFreeHeap()
{
    malloc_trim(0);
}

} // namespace platform
