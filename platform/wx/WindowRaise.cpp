/*
 * Asks the X server to map and raise the SDL window, flushing the request at once.
 */
#include "platform/wx/WindowRaise.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform {
void RaiseSdlWindow()
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo checks this version, so it must be filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11)
        return;
    info.info.x11.lock_func();
    XMapRaised(info.info.x11.display, info.info.x11.wmwindow);
    XFlush(info.info.x11.display);
    info.info.x11.unlock_func();
}
} // namespace platform
