#pragma once

namespace GFX {

// Routes FreeImage's error messages into the main log. The game base installs it once at start-up,
// before the first image is read.
void InstallFreeImageMessageHandler();

// The handler itself: format is FreeImage's format number (-1 when none), message its text.
// Does nothing while the main log does not exist, and drops two messages known to be harmless.
void HandleFreeImageMessage(int format, const char* message);

} // namespace GFX
