/*
 * Opens an X connection on construction and closes it on destruction if opening succeeded.
 */
#include "platform/wx/DisplayConnection.h"

#include <X11/Xlib.h>

namespace platform {
DisplayConnection::DisplayConnection() : m_display(XOpenDisplay(nullptr)) {}

DisplayConnection::~DisplayConnection()
{
    if (m_display != nullptr)
        XCloseDisplay(static_cast<Display*>(m_display));
}
} // namespace platform
