#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace GFX {

// One of the game's three screen modes.
struct TScreenMode
{
    int32_t width = 0;
    int32_t height = 0;
    float scaleFactor = 0.0f;

    friend bool operator==(const TScreenMode& a, const TScreenMode& b) = default;
};

inline constexpr TScreenMode kSmallScreenMode{640, 480, 0.625f};
inline constexpr TScreenMode kMediumScreenMode{800, 600, 0.78125f};
inline constexpr TScreenMode kLargeScreenMode{1024, 768, 1.0f};

// The environment variable that asks for a screen size, as the command line's option does.
inline constexpr const char* kScreenSizeVariable = "MARROWDALE_SCREEN_SIZE";

// "640x480", "800x600" or "1024x768" (an upper-case X too); nothing for any other text, since the
// graphics are only scaled for those three.
std::optional<TScreenMode> ParseScreenMode(const std::string& text);

// The size asked for on the command line; it wins over the environment variable. Empty forgets it.
void SetRequestedScreenSize(const std::string& text);

// The screen mode a developer or a test asked for, when it is one of the three and the screen can show
// it; otherwise `chosen` (the mode picked from the machine's speed) and, for a request that cannot be
// met, one line in `complaint` that says why. `canShow` tells whether a size fits in a window or is
// offered in full screen.
TScreenMode ApplyScreenSizeRequest(const TScreenMode& chosen, const std::function<bool(int32_t, int32_t)>& canShow,
                                   std::string& complaint);

} // namespace GFX
