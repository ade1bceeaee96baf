#include "engine/host/SdlEventWait.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <algorithm>

#include "platform/InputWait.h"

namespace GFX {

namespace {
constexpr int64_t kPushedEventCheckMs = 5;

bool HasPendingEvent()
{
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0;
}

// The descriptor of the window system's connection, or -1.
int DisplayConnection()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}
} // namespace

void WaitForSdlEvent(int64_t timeoutMilliseconds)
{
    if (timeoutMilliseconds <= 0 || HasPendingEvent())
        return;
    // The pump above has read everything the connection held, so anything new arrives on it.
    if (const int connection = DisplayConnection(); connection >= 0) {
        platform::WaitUntilReadable(connection, timeoutMilliseconds);
        return;
    }
    const int64_t end = int64_t(SDL_GetTicks()) + timeoutMilliseconds;
    for (;;) {
        const int64_t left = end - int64_t(SDL_GetTicks());
        if (left <= 0)
            return;
        // Without a connection the wait still wakes for a termination signal.
        if (platform::WaitUntilReadable(-1, std::min(left, kPushedEventCheckMs)) || HasPendingEvent())
            return;
    }
}

} // namespace GFX
