#pragma once

// The game's own message catalog (data/po/<lang>.po) as the text lookup of a test: what a player of
// that language reads. Catalog texts are UTF-8, the code's texts single-byte (Latin-1).
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/ReadWholeFile.h"
#include "tests/support/ScopedHooks.h"

namespace playtest {

inline std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string Utf8ToLatin1(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC0 && i + 1 < text.size()) {
            out += char(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            out += char(c);
        }
    }
    return out;
}

// msgid -> msgstr of a catalog, both UTF-8, escapes resolved.
inline std::map<std::string, std::string> ReadPoCatalog(const std::string& language)
{
    std::map<std::string, std::string> catalog;
    std::istringstream in(
        testsupport::ReadWholeFile(std::string(MARROWDALE_SOURCE_DIR) + "/data/po/" + language + ".po"));
    const std::regex quoted(R"re(^(msgid|msgstr)?\s*"(.*)"\s*$)re");
    std::string line, id, str, *current = nullptr;
    const auto unescape = [](const std::string& body) {
        std::string out;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] != '\\' || i + 1 == body.size()) {
                out += body[i];
                continue;
            }
            const char e = body[++i];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        return out;
    };
    const auto flush = [&] {
        if (!id.empty())
            catalog[id] = str;
        id.clear();
        str.clear();
    };
    std::smatch match;
    while (std::getline(in, line)) {
        if (!std::regex_match(line, match, quoted))
            continue;
        if (match[1] == "msgid") {
            flush();
            current = &id;
        } else if (match[1] == "msgstr") {
            current = &str;
        }
        if (current != nullptr)
            *current += unescape(match[2]);
    }
    flush();
    return catalog;
}

// Registers the catalog of the language as the game's text lookup for its lifetime. A text the
// catalog lacks comes back marked, so a test sees it.
class TCatalogTranslator
{
public:
    explicit TCatalogTranslator(const std::string& language)
        : m_catalog(ReadPoCatalog(language)), m_translator([this](const std::string& source) {
              const auto found = m_catalog.find(Latin1ToUtf8(source));
              return found != m_catalog.end() && !found->second.empty() ? Utf8ToLatin1(found->second)
                                                                        : "[missing] " + source;
          })
    {
    }

private:
    std::map<std::string, std::string> m_catalog;
    testsupport::ScopedTextTranslator m_translator;
};

} // namespace playtest
