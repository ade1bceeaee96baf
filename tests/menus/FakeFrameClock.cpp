#include "tests/menus/FakeFrameClock.h"

#include <SDL/SDL.h>
#include <atomic>

namespace menutest {

namespace {
// Read by the sound player's worker thread as well.
std::atomic<uint32_t> g_ticks{1000};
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
