// Compressed data reaches the compressor from deciphered level and save files, which players edit
// and crashes damage: any bytes must end in a result or a ParseException, never in a crash or an
// unbounded allocation. Whatever is compressed must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/datafiles/Compressor.h"
#include "engine/foundation/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const GFX::TGlobalCompressor compressor;
    // Small enough that a bomb is caught quickly, large enough for every doubling step to happen.
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    const std::string input(reinterpret_cast<const char*>(data), size);

    try {
        const std::string result = compressor.Uncompress(input, kLimit);
        if (result.size() > kLimit)
            __builtin_trap();
    } catch (const ParseException&) {
    }

    const std::string compressed = compressor.Compress(input);
    if (compressed.empty() || compressed.size() > size + size / 100 + 50)
        __builtin_trap();
    if (compressor.Uncompress(compressed) != input)
        __builtin_trap();
    return 0;
}
