#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/PcmSample.h"

namespace platform::audio {
// Decodes a WAV or Ogg Vorbis file held in memory, told apart by its first bytes (never by a file name).
DecodedSample DecodeSample(const std::uint8_t* bytes, std::size_t size);
} // namespace platform::audio
