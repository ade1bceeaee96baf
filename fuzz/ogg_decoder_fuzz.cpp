// Feeds arbitrary bytes to the Ogg Vorbis reader: it must either decode or give an error, never crash
// or read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/audio/OggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::audio::DecodedSample decoded = platform::audio::DecodeOgg(data, size);
    if (decoded.Ok()) {
        const auto& pcm = decoded.pcm;
        if ((pcm.channels != 1 && pcm.channels != 2) || pcm.data.empty() || pcm.data.size() % pcm.channels != 0)
            std::abort();
    } else if (decoded.message.empty() || !decoded.pcm.data.empty()) {
        std::abort();
    }
    return 0;
}
