#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/BlowFishContext.h"
#include "engine/foundation/Singleton.h"

// The program-wide cipher for the settings store and the level files. Data is enciphered
// block by block (no chaining) after the text, one zero byte and zero filler up to the next
// multiple of 8: a text of n bytes becomes n + 8 - (n mod 8) bytes. Readers stop at the first
// zero byte.
//
// Errors in the data are thrown as plain C strings ("Incorrect buffer length"), as the block
// cipher throws them; running out of memory becomes a TFatalException.
class TAbstractGlobalBlowFish : public Singleton<TAbstractGlobalBlowFish>
{
public:
    virtual ~TAbstractGlobalBlowFish() = default;

    // Deciphers `length` bytes and returns the text up to the first zero byte (all of it when
    // there is none).
    virtual std::string DecryptBuffer(const uint8_t* data, std::size_t length) const = 0;
    // On entry `length` is the room in `buffer`, at least PaddedLength(text.size()); on return
    // it is the enciphered length. Too little room throws "Incorrect buffer length".
    virtual void EncryptBuffer(std::string_view text, uint8_t* buffer, std::size_t& length) const = 0;

    // The same with the buffer managed here.
    std::vector<uint8_t> EncryptToBytes(std::string_view text) const;

    // The text form used in files: Base64 of the text, enciphered, Base64 again. The result
    // holds only Base64 characters. The text must not contain zero bytes.
    std::string EncryptString(std::string_view text) const;
    // The inverse of EncryptString. Damaged input whose enciphered part is empty or not a
    // multiple of 8 bytes throws "Incorrect buffer length".
    std::string DecryptString(std::string_view text) const;

    static constexpr std::size_t PaddedLength(std::size_t textLength)
    {
        return textLength + GFX::TBlowFishContext::kBlockSize - textLength % GFX::TBlowFishContext::kBlockSize;
    }

protected:
    TAbstractGlobalBlowFish() = default;
};

namespace GFX {

// The generator the cipher draws its key from: the linear congruential generator of the
// Microsoft C runtime, kept private so that nothing else's use of the C library's generator
// can change the key, and the cipher never disturbs anyone else's random numbers.
class TMSVCRandomGenerator
{
public:
    explicit TMSVCRandomGenerator(uint32_t seed) : m_state(seed) {}

    // 0 to 32767.
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    uint32_t m_state;
};

} // namespace GFX

class TMSVCGlobalBlowFish : public TAbstractGlobalBlowFish
{
public:
    // Every file the game has ever enciphered was written with the key from this seed; changing
    // it makes all stored settings and level files unreadable.
    static constexpr uint32_t kKeySeed = 0x5EEDB10Cu;
    static constexpr std::size_t kGeneratedKeyLength = 512;

    TMSVCGlobalBlowFish();
    ~TMSVCGlobalBlowFish() override;

    std::string DecryptBuffer(const uint8_t* data, std::size_t length) const override;
    void EncryptBuffer(std::string_view text, uint8_t* buffer, std::size_t& length) const override;

    // 512 bytes, each the generator's next value modulo 255, minus 128, as a signed byte; the
    // key schedule uses the first 56.
    static std::array<uint8_t, kGeneratedKeyLength> BuildKey();

    // Enciphers and deciphers a short text with the program's cipher (a temporary one when none
    // exists yet). Fails only by an exception.
    static void RunSelfTest();

private:
    std::unique_ptr<const GFX::TBlowFishContext> m_context;
};
