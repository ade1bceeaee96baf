#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace GFX {

// The Blowfish block cipher: 64-bit blocks, 16 rounds, keys of 1 to 56 bytes, each block on
// its own (no chaining). The context is read-only once the key schedule has run, so any
// number of threads may use one context at the same time.
//
// Errors are thrown as plain C strings, not as the game's exception types:
// "Incorrect key length" and "Incorrect buffer length".
class TBlowFishContext
{
public:
    static constexpr int kRounds = 16;
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyLength = 56;

    // Key bytes beyond the 56th do not count. An empty key throws "Incorrect key length".
    TBlowFishContext(const uint8_t* key, std::size_t keyLength);

    void EncipherBlock(uint32_t& left, uint32_t& right) const;
    void DecipherBlock(uint32_t& left, uint32_t& right) const;

    // In place, block by block; each block's halves are read and written most significant
    // byte first. A length of 0 or one that is not a multiple of 8 throws "Incorrect buffer length".
    void EncipherBuffer(uint8_t* data, std::size_t length) const;
    void DecipherBuffer(uint8_t* data, std::size_t length) const;

private:
    uint32_t Feistel(uint32_t half) const;

    std::array<uint32_t, kRounds + 2> m_p;
    std::array<std::array<uint32_t, 256>, 4> m_s;
};

} // namespace GFX
