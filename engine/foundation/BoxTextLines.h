#pragma once

#include <cstddef>
#include <string>

namespace GFX {

// A box's text broken into lines of at most columns characters, so that the system's dialog, which
// does not break lines itself, shows all of it. Lines break at spaces; a word longer than a line (a
// path, mostly) breaks after a "/" where it can, else where it must. Line breaks of the text stay.
std::string BreakIntoBoxLines(const std::string& text, std::size_t columns);

} // namespace GFX
