#pragma once

#include <string>

#include "tools/soundgen/Synth.h"

namespace soundgen {

// Writes the sound as Ogg Vorbis (variable bit rate at the given quality, −0.1 … 1). The stream's serial
// number is fixed, so the same sound gives the same file. Throws std::runtime_error on failure.
void WriteOgg(const std::string& path, const Sound& sound, float quality = 0.45f);
// Writes the sound as a 16-bit PCM WAV file. Throws std::runtime_error on failure.
void WriteWav(const std::string& path, const Sound& sound);

} // namespace soundgen
