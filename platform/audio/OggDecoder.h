#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/PcmSample.h"

namespace platform::audio {
// Decodes an Ogg Vorbis file held in memory, whole, to 16-bit frames at the file's own rate. Mono and stereo
// only; chained streams must keep one format. A damaged file gives a FileFormat or Format error.
DecodedSample DecodeOgg(const std::uint8_t* bytes, std::size_t size);
} // namespace platform::audio
