#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/PcmSample.h"

namespace platform::audio {
// Reads a RIFF/WAVE file held in memory: integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits,
// plain or in the extensible format, mono or stereo. Anything else, and every truncated or inconsistent
// header, gives a Format or FileFormat error with a message naming the problem.
DecodedSample DecodeWav(const std::uint8_t* bytes, std::size_t size);
} // namespace platform::audio
