#pragma once

#include <cstdint>

namespace GFX {

// Waits until SDL has an event or the time has passed, without keeping the processor busy: on a
// window system it sleeps on the display connection; without one (the dummy video driver) it
// looks for events pushed by other threads every few milliseconds.
void WaitForSdlEvent(int64_t timeoutMilliseconds);

} // namespace GFX
