#pragma once

#include <stdexcept>
#include <string>

#include "tools/modwriter/Tune.h"

namespace modwriter {

// A mistake in a tune file, with the line it is on.
class TuneError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the notation (see data/music/README.md). Throws TuneError naming the line of the first mistake.
Tune ParseTune(const std::string& text);
// "c5", "f#4", "bb3" → MIDI note number (60 is c4). Throws TuneError.
int ParseNote(const std::string& token);
Chord ParseChord(const std::string& token);

} // namespace modwriter
