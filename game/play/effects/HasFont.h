#pragma once

#include <string>

namespace NoNo {

// Whether the resources hold a font of that name (or an alias that leads to one). Text in a font
// they lack cannot be made at all, and trying ends the game: the effects that may do without their
// text ask first.
bool HasFont(const std::string& name);

} // namespace NoNo
