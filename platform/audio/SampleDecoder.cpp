/*
 * Picks the decoder by the first four bytes: RIFF goes to DecodeWav, OggS to DecodeOgg, and null,
 * shorter or other input fails with FileFormat.
 */
#include "platform/audio/SampleDecoder.h"

#include <cstring>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"

namespace platform::audio {
DecodedSample DecodeSample(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes != nullptr && size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0)
        return DecodeWav(bytes, size);
    if (bytes != nullptr && size >= 4 && std::memcmp(bytes, "OggS", 4) == 0)
        return DecodeOgg(bytes, size);
    return DecodedSample::Failure(AudioError::FileFormat, "neither a WAV nor an Ogg Vorbis file");
}
} // namespace platform::audio
