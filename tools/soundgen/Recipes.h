#pragma once

#include <functional>
#include <map>
#include <string>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Recipe
{
    std::function<Sound()> make;
    // Loops are cut so that their end runs into their start.
    bool looping = false;
    // How much of the shared stone room the sound is heard in (0 dry); one-shots only.
    double room = 0.0;
};

// One recipe per sample file of the game, by file name.
const std::map<std::string, Recipe>& Recipes();

// Makes the sample at the loudness of its row in LoudnessTable.h, ready to encode.
Sound MakeSample(const std::string& name);

} // namespace soundgen
