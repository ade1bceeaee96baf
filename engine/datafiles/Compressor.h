#pragma once

#include <cstddef>
#include <string>

#include "engine/foundation/Singleton.h"

namespace GFX {

// zlib compression of byte strings (any bytes, zero bytes included). The game's enciphered text
// files are compressed before they are enciphered and uncompressed after they are deciphered.
// Stateless; main thread only.
class TGlobalCompressor : public Singleton<TGlobalCompressor>
{
public:
    // The largest result Uncompress gives unless told otherwise: far above any file of the game,
    // and low enough that damaged or hostile data cannot make it take all memory.
    static constexpr std::size_t kDefaultMaxUncompressedSize = std::size_t(256) << 20;

    TGlobalCompressor() = default;
    virtual ~TGlobalCompressor() = default;

    // A zlib stream (default level); empty when zlib fails.
    std::string Compress(const std::string& data) const;
    // The bytes of a zlib stream. Damaged or incomplete data, and data that would uncompress to
    // more than maxSize bytes, raise ParseException; bytes after the end of the stream are ignored.
    std::string Uncompress(const std::string& data, std::size_t maxSize = kDefaultMaxUncompressedSize) const;

    // Compresses a fixed text and uncompresses it again; raises TGeneralException when the round
    // trip does not give the text back.
    void RunSelfTest() const;
};

} // namespace GFX
