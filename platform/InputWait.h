#pragma once

#include <cstdint>

namespace platform {
// Blocks until the descriptor has data to read, a termination signal has come (platform/TerminationSignal.h)
// or the time has passed; true when it has data or the signal came. A wait interrupted by a signal counts as
// data (the caller looks again at once).
bool WaitUntilReadable(int descriptor, int64_t timeoutMilliseconds);
} // namespace platform
