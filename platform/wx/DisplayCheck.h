#pragma once

namespace platform {
// Whether the X display that the environment names can be opened (the toolkit and the game window
// both need one).
bool CanOpenDisplay();
} // namespace platform
