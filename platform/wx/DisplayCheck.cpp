/*
 * Tests the X display by opening a connection and closing it at once.
 */
#include "platform/wx/DisplayCheck.h"

#include <X11/Xlib.h>

namespace platform {
bool CanOpenDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}
} // namespace platform
