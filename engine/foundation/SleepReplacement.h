#pragma once

#include <cstdint>

namespace GFX {

// The main loop's waits (SleepMilliseconds) go to this function instead of the real sleep while one is
// set: a test program that runs the host on a tick count of its own moves that count on instead of
// waiting for the real time to pass. nullptr brings the real sleep back. Set it before any thread waits.
using TSleepFunction = void (*)(int64_t milliseconds);
void SetSleepReplacement(TSleepFunction sleep);

} // namespace GFX
