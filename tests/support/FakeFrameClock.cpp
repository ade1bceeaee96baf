#include "tests/support/FakeFrameClock.h"

#include <SDL/SDL.h>
#include <atomic>
#include <thread>

#include "engine/foundation/SleepReplacement.h"

namespace menutest {

namespace {
// Read by the sound player's worker thread as well.
std::atomic<uint32_t> g_ticks{1000};

// The host's waits for the next frame move this clock on instead of passing real time, which
// would not move it: the frames come as fast as they are drawn, their times as on the real clock.
void SleepOnTheFakeClock(int64_t milliseconds)
{
    g_ticks += uint32_t(milliseconds);
    // Threads that the waiting one waits for get their turn as they would in a real sleep.
    std::this_thread::yield();
}
[[maybe_unused]] const bool g_sleepsMoveTheClock = (GFX::SetSleepReplacement(&SleepOnTheFakeClock), true);
} // namespace

void SetFakeTicks(uint32_t ticks)
{
    g_ticks = ticks;
}

uint32_t GetFakeTicks()
{
    return g_ticks;
}

void AdvanceFakeTicks(uint32_t milliseconds)
{
    g_ticks += milliseconds;
}

} // namespace menutest

// Takes the place of SDL's own for everything linked into the test program.
extern "C" Uint32 SDLCALL SDL_GetTicks(void)
{
    return menutest::GetFakeTicks();
}
