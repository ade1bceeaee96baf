/*
 * Builds the levels XML as one string, temples first and then the levels that belong to a temple,
 * in catalogue order. For each language code WriteLevelsXml picks the language's own text or the
 * English one, and Attribute fetches and escapes it. XmlAttributeText turns UTF-8 into pure ASCII
 * and raises an error for what it cannot express, so a bad text stops the whole document instead
 * of leaving a damaged one.
 */
#include "tools/levelart/LevelsXml.h"

#include <stdexcept>

namespace LevelArt {
namespace {

struct Named
{
    char32_t character;
    const char* entity;
};

// Letters the texts may use beyond ASCII, each with an entity of the game's script reader. The script
// reader decodes them after the XML parser, so the file escapes their ampersand.
constexpr Named kNamed[] = {
    {U'\u00E4', "&auml;"},   {U'\u00F6', "&ouml;"},   {U'\u00FC', "&uuml;"},   {U'\u00C4', "&Auml;"},
    {U'\u00D6', "&Ouml;"},   {U'\u00DC', "&Uuml;"},   {U'\u00DF', "&szlig;"},  {U'\u00E9', "&eacute;"},
    {U'\u00E8', "&egrave;"}, {U'\u00E1', "&aacute;"}, {U'\u00E0', "&agrave;"}, {U'\u00F1', "&ntilde;"},
};

// A missing key gives an empty attribute and no error, so a text absent even in English shows up
// as "".
std::string Attribute(const std::map<std::string, std::string>& texts, const std::string& key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? std::string() : XmlAttributeText(found->second);
}

} // namespace

std::string XmlAttributeText(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Tabs and line breaks count as control characters here too, so a text has to be a
                // single line.
                if (c < 0x20)
                    throw std::runtime_error("a text holds a control character");
                out += char(c);
            }
            ++i;
            continue;
        }
        // Accepts just the lead byte of a two-byte sequence (110xxxxx). Longer sequences and stray
        // continuation bytes are refused, and the length test keeps the read of the second byte
        // inside the string.
        if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size())
            throw std::runtime_error("a text holds a character beyond Latin-1: \"" + utf8 + "\"");
        // Joins five bits of the first byte with six of the second: C3 A4 gives 3 << 6 | 0x24 =
        // 0xE4, the letter of "&auml;".
        const char32_t character = char32_t((c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        const char* entity = nullptr;
        for (const Named& named : kNamed)
            if (named.character == character)
                entity = named.entity;
        if (!entity)
            throw std::runtime_error("a text holds a letter without an entity: \"" + utf8 + "\"");
        // The entity's own ampersand is skipped and written escaped: "&auml;" goes out as
        // "&amp;auml;", which the XML parser turns back into "&auml;" for the script reader.
        out += "&amp;";
        out += entity + 1;
        i += 2;
    }
    return out;
}

std::string WriteLevelsXml(const Catalogue& catalogue)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                      "<!-- The temples and the quest levels in playing order. Made by tools/levelart from "
                      "data/levels/.\n"
                      "     The game has its texts in English and German. It takes the language from the "
                      "system's\n"
                      "     locale and may pick nl, fr, it, pt, es or se as well, and it reads a level's caption and "
                      "text\n"
                      "     for that code alone, with no fallback: so those languages carry the English texts. "
                      "-->\n<levels>\n    <temples>\n";
    for (const TempleEntry& temple : catalogue.temples) {
        xml += "        <temple";
        for (const char* code : kLanguageCodes) {
            const std::string own = "name." + std::string(code);
            const std::string key = temple.names.count(own) ? own : "name.en";
            xml += " templename_" + std::string(code) + "=\"" + Attribute(temple.names, key) + "\"";
        }
        xml += " />\n";
    }
    xml += "    </temples>\n    <levellist>\n";
    for (const LevelEntry& level : catalogue.levels) {
        // Levels without a temple are built like the others but are not listed here.
        if (level.temple < 0)
            continue;
        xml += "        <level filename=\"" + XmlAttributeText(level.file) + "\"";
        for (const char* code : kLanguageCodes) {
            const std::string c = code;
            // The caption alone decides the language for both attributes, so caption and text come
            // from the same one. A language with a caption but no text gets an empty comment, not
            // the English text.
            const bool own = level.texts.count("caption." + c) > 0;
            xml += "\n            solution_" + c + "=\"" + Attribute(level.texts, "caption." + (own ? c : "en")) + "\"";
            xml += " comment_" + c + "=\"" + Attribute(level.texts, "text." + (own ? c : "en")) + "\"";
        }
        xml += " />\n";
    }
    xml += "    </levellist>\n</levels>\n";
    return xml;
}

} // namespace LevelArt
