/*
 * Turns bytes into Base64 text and back. Encoding packs three bytes at a time into a 24-bit number
 * and writes it as four six-bit indices into the alphabet; decoding gathers four characters into
 * the same 24 bits through a reverse table built at compile time. Neither direction keeps state
 * between calls.
 */
#include "engine/foundation/Base64.h"

#include <array>
#include <cstdint>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& entry : table)
        entry = kNotInAlphabet;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();
} // namespace

std::string Base64Encode(const unsigned char* data, std::size_t count)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | uint32_t{data[i + 2]};
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = count - i;
    if (rest > 0) {
        uint32_t group = uint32_t{data[i]} << 16;
        if (rest == 2)
            group |= uint32_t{data[i + 1]} << 8;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Base64Encode(std::string_view bytes)
{
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Base64Decode(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int filled = 0;
    for (const char c : text) {
        // The cast matters where char is signed: a byte above 127 would otherwise index before the
        // table.
        const int value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kNotInAlphabet)
            break;
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            filled = 0;
        }
    }
    // A partial group of k characters carries k - 1 whole bytes in its top bits.
    if (filled >= 2) {
        // Moves the bits to where a full group has them. "QUI=" gives the values 16, 20 and 8,
        // which the shift turns into 0x414200, so the bytes are "AB". A lone character holds only
        // six bits and gives no byte.
        group <<= 6 * (4 - filled);
        bytes += static_cast<char>(group >> 16);
        if (filled == 3)
            bytes += static_cast<char>(group >> 8);
    }
    return bytes;
}
