#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GFX {

// How a colour resource is laid over what lies below. The values of the two special modes are the
// raster-operation kinds that draw them at full strength. A stored value outside these three draws
// nothing.
enum class TBlitMode : int32_t
{
    Normal = -1,    // "normal": replaces, through the alpha resource if any, with an optional opacity
    Additive = 12,  // "additive": adds with saturation at 255, with an optional strength
    HardLight = 14, // "hardlight": multiplies what lies below by the source
};

// "normal", "additive" or "hardlight"; nothing for any other word (the words are case-sensitive).
std::optional<TBlitMode> ParseBlitMode(const std::string& word);
// The script word of a mode, or "" for a value that is no mode.
const char* GetBlitModeWord(TBlitMode mode);

} // namespace GFX
