/*
 * Converts blit modes to and from their script words, which must match in both functions.
 */
#include "engine/render/BlitMode.h"

namespace GFX {

std::optional<TBlitMode> ParseBlitMode(const std::string& word)
{
    if (word == "normal")
        return TBlitMode::Normal;
    if (word == "additive")
        return TBlitMode::Additive;
    if (word == "hardlight")
        return TBlitMode::HardLight;
    return std::nullopt;
}

const char* GetBlitModeWord(TBlitMode mode)
{
    switch (mode) {
    case TBlitMode::Normal:
        return "normal";
    case TBlitMode::Additive:
        return "additive";
    case TBlitMode::HardLight:
        return "hardlight";
    }
    // Reached only by a value outside the enumeration, such as one cast from a stored integer.
    return "";
}

} // namespace GFX
