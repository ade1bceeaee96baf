#pragma once

namespace platform {
// Brings the SDL game window to the front of the desktop; does nothing without a window.
void RaiseSdlWindow();
} // namespace platform
