#pragma once

#include <cstdint>

namespace platform {
// Blocks until the descriptor has data to read or the time has passed; true when it has data.
// A wait interrupted by a signal counts as data (the caller looks again at once).
bool WaitUntilReadable(int descriptor, int64_t timeoutMilliseconds);
} // namespace platform
