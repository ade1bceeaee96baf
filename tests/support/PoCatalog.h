#pragma once

// A message catalog (.po) read as a map, and the byte conversions between its UTF-8 and the game's
// single-byte texts (Windows-1252), for tests that show the game's texts in a language without the
// toolkit's locale.

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/ReadWholeFile.h"

namespace testsupport {

// The letters of Windows-1252 between 0x80 and 0x9F, by their Unicode code points.
inline const std::map<uint32_t, char>& Windows1252Extras()
{
    static const std::map<uint32_t, char> extras = {
        {0x20AC, char(0x80)}, {0x201A, char(0x82)}, {0x0192, char(0x83)}, {0x201E, char(0x84)}, {0x2026, char(0x85)},
        {0x2020, char(0x86)}, {0x2021, char(0x87)}, {0x02C6, char(0x88)}, {0x2030, char(0x89)}, {0x0160, char(0x8A)},
        {0x2039, char(0x8B)}, {0x0152, char(0x8C)}, {0x017D, char(0x8E)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
        {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2022, char(0x95)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
        {0x02DC, char(0x98)}, {0x2122, char(0x99)}, {0x0161, char(0x9A)}, {0x203A, char(0x9B)}, {0x0153, char(0x9C)},
        {0x017E, char(0x9E)}, {0x0178, char(0x9F)}};
    return extras;
}

// A character the game's code page lacks becomes "?".
inline std::string Utf8ToWindows1252(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        uint32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0)
            code = lead & 0x07u, length = 4;
        else if (lead >= 0xE0)
            code = lead & 0x0Fu, length = 3;
        else if (lead >= 0xC0)
            code = lead & 0x1Fu, length = 2;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += length;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += char(code);
        } else {
            const auto found = Windows1252Extras().find(code);
            out += found != Windows1252Extras().end() ? found->second : '?';
        }
    }
    return out;
}

inline std::string Windows1252ToUtf8(const std::string& text)
{
    std::string out;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        uint32_t code = c;
        if (c >= 0x80 && c < 0xA0)
            for (const auto& [point, extra] : Windows1252Extras())
                if (extra == byte)
                    code = point;
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// msgid -> msgstr of a .po file (UTF-8), the header and untranslated entries left out.
inline std::map<std::string, std::string> ReadPoCatalog(const std::filesystem::path& path)
{
    std::map<std::string, std::string> catalog;
    std::istringstream in(ReadWholeFile(path));
    std::string line, id, str, *current = nullptr;
    const auto unescape = [](const std::string& body) {
        std::string out;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] != '\\' || i + 1 == body.size()) {
                out += body[i];
                continue;
            }
            const char e = body[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        }
        return out;
    };
    const auto flush = [&] {
        if (!id.empty() && !str.empty())
            catalog[id] = str;
        id.clear();
        str.clear();
        current = nullptr;
    };
    // A line is `msgid "…"`, `msgstr "…"` or a continuation `"…"`; anything else (comments, plural
    // forms we do not use) is passed over. Read by hand: <regex> trips the compiler's warnings
    // under the sanitizers.
    while (std::getline(in, line)) {
        const std::size_t first = line.find('"');
        const std::size_t last = line.rfind('"');
        const std::string keyword = line.substr(0, line.find_first_of(" \t\""));
        if (first == std::string::npos || last == first ||
            (keyword != "msgid" && keyword != "msgstr" && !keyword.empty())) {
            if (line.empty())
                flush();
            continue;
        }
        if (keyword == "msgid") {
            flush();
            current = &id;
        } else if (keyword == "msgstr") {
            current = &str;
        }
        if (current != nullptr)
            *current += unescape(line.substr(first + 1, last - first - 1));
    }
    flush();
    return catalog;
}

} // namespace testsupport
