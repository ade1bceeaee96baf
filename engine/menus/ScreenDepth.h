#pragma once

#include <cstdint>

namespace GFX {

// The depth at which the next menu screen is built. A modal box or a complex state's sub-state
// lowers it by one while it is entered, so its screen lies one layer in front of the screen
// below it, and raises it again when it is left.
constexpr int32_t kInitialScreenDepth = 10000;

int32_t GetScreenDepth();
void LowerScreenDepth();
void RaiseScreenDepth();
// Back to the initial depth (tests start from a known value).
void ResetScreenDepth();

} // namespace GFX
