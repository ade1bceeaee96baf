/*
 * Converts between Windows-1252 bytes and Unicode through a single table. Cp1252ToUnicode is the
 * base: the printable test and the reverse conversion both call it, so a change to the table
 * reaches them too.
 */
#include "tools/fontsheet/Cp1252.h"

#include <stdexcept>

#include "tools/imagegen/Lettering.h"

namespace FontSheet {
namespace {

// 0x80-0x9F, where the code page differs from Latin-1.
constexpr char32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

char32_t Cp1252ToUnicode(std::uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

bool IsPrintableCp1252(std::uint8_t byte)
{
    // 0x7F fails both ranges, and 0x81 is rejected because its table entry is 0.
    return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0x80 && Cp1252ToUnicode(byte) != 0);
}

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : ImageGen::DecodeUtf8(utf8)) {
        bool found = false;
        // The lowest matching byte wins. U+20AC is found at 0x80, the first entry of the table.
        for (int b = 0; b < 256 && !found; ++b)
            if (Cp1252ToUnicode(std::uint8_t(b)) == c && (b == 0 || c != 0)) {
                out.push_back(char(std::uint8_t(b)));
                found = true;
            }
        if (!found)
            throw std::runtime_error("character U+" + std::to_string(std::uint32_t(c)) + " has no Windows-1252 byte");
    }
    return out;
}

} // namespace FontSheet
