/*
 * Enciphers texts for storage and reads them back, on top of the block cipher in TBlowFishContext.
 * The constructor generates the key and runs the key schedule once; after that the context is only
 * read. The string functions wrap the buffer functions in two layers of Base64, one inside the
 * cipher and one outside, and decryption removes them in the opposite order.
 */
#include "engine/foundation/BlowFish.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/foundation/Base64.h"
#include "engine/foundation/Exceptions.h"

namespace {
const char* const kIncorrectBufferLength = "Incorrect buffer length";
} // namespace

std::vector<uint8_t> TAbstractGlobalBlowFish::EncryptToBytes(std::string_view text) const
{
    std::vector<uint8_t> buffer(PaddedLength(text.size()));
    std::size_t length = buffer.size();
    EncryptBuffer(text, buffer.data(), length);
    buffer.resize(length);
    return buffer;
}

std::string TAbstractGlobalBlowFish::EncryptString(std::string_view text) const
{
    // The inner Base64 text has no zero byte, so the zero filler marks exactly where it ends when
    // it is read back.
    const std::vector<uint8_t> enciphered = EncryptToBytes(Base64Encode(text));
    return Base64Encode(enciphered.data(), enciphered.size());
}

std::string TAbstractGlobalBlowFish::DecryptString(std::string_view text) const
{
    const std::string enciphered = Base64Decode(text);
    return Base64Decode(DecryptBuffer(reinterpret_cast<const uint8_t*>(enciphered.data()), enciphered.size()));
}

TMSVCGlobalBlowFish::TMSVCGlobalBlowFish()
{
    const std::array<uint8_t, kGeneratedKeyLength> key = BuildKey();
    // The context holds its tables by value, so the local key array may go once the key schedule
    // has run.
    m_context = std::make_unique<const GFX::TBlowFishContext>(key.data(), key.size());
}

TMSVCGlobalBlowFish::~TMSVCGlobalBlowFish() = default;

std::array<uint8_t, TMSVCGlobalBlowFish::kGeneratedKeyLength> TMSVCGlobalBlowFish::BuildKey()
{
    GFX::TMSVCRandomGenerator generator(kKeySeed);
    std::array<uint8_t, kGeneratedKeyLength> key{};
    // The remainder is 0 to 254, so the signed value runs from -128 to 126: 0 is stored as 0x80,
    // 254 as 0x7E, and 0x7F does not occur. The bytes must be drawn in this order, or the key
    // changes.
    for (uint8_t& byte : key)
        byte = static_cast<uint8_t>(static_cast<int8_t>(generator.Next() % 255 - 128));
    return key;
}

std::string TMSVCGlobalBlowFish::DecryptBuffer(const uint8_t* data, std::size_t length) const
{
    try {
        std::vector<uint8_t> plain(data, data + length);
        m_context->DecipherBuffer(plain.data(), plain.size());
        const auto end = std::find(plain.begin(), plain.end(), uint8_t{0});
        return std::string(plain.begin(), end);
    } catch (const std::exception& error) {
        // The block cipher's plain C strings are not std::exception objects and pass this handler
        // unchanged.
        throw TFatalException(error.what());
    }
}

void TMSVCGlobalBlowFish::EncryptBuffer(std::string_view text, uint8_t* buffer, std::size_t& length) const
{
    const std::size_t padded = PaddedLength(text.size());
    if (length < padded)
        throw kIncorrectBufferLength;
    try {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!text.empty())
            std::memcpy(buffer, text.data(), text.size());
        // There are 1 to 8 zero bytes: 10 characters get 6, and 8 characters get a whole further
        // block.
        std::memset(buffer + text.size(), 0, padded - text.size());
        m_context->EncipherBuffer(buffer, padded);
        length = padded;
    } catch (const std::exception& error) {
        throw TFatalException(error.what());
    }
}

void TMSVCGlobalBlowFish::RunSelfTest()
{
    std::unique_ptr<TMSVCGlobalBlowFish> temporary;
    const TAbstractGlobalBlowFish* cipher = GetSingleton();
    if (cipher == nullptr) {
        temporary = std::make_unique<TMSVCGlobalBlowFish>();
        cipher = temporary.get();
    }
    const std::string text = "BogusValuf";
    std::vector<uint8_t> buffer(text.size() + 8);
    std::size_t length = buffer.size();
    cipher->EncryptBuffer(text, buffer.data(), length);
    const std::string decrypted = cipher->DecryptBuffer(buffer.data(), length);
    if (decrypted != text)
        throw TGeneralException("The Blowfish self-test read back \"" + decrypted + "\" instead of \"" + text + "\"");
}
