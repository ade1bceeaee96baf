#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

// Plays a module once through, as the game's audio code renders it, at the game's output rate.
// Throws std::runtime_error when the module does not load.
Sound RenderTune(const std::vector<std::uint8_t>& bytes, const std::string& name, double longestSeconds = 300.0);

} // namespace soundgen
