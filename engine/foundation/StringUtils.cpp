/*
 * Formats numbers, escapes, searches and cuts byte strings, and moves whole texts to and from
 * files through TMyStringList. The helpers work byte by byte and build their results anew, leaving
 * the input text as it was. Some lean on each other: EncodeHtmlEntities is a run of ReplaceAll
 * passes, and ExtractBetween needs ToUpper to keep every byte at its position.
 */
#include "engine/foundation/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/Translation.h"

std::string BoolToString(bool flag)
{
    return flag ? "1" : "0";
}

std::string IntToString(int64_t value, int radix)
{
    // Radix 0 would divide by zero and radix 1 would never end the loop below; above 36 the
    // letters run out. All of these fall back to decimal.
    if (radix < 2 || radix > 36)
        radix = 10;
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so the most negative value needs no special case.
    uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first: -255 in base 16
    // collects "ff-", which the reversal turns into "-ff".
    do {
        const auto digit = static_cast<int>(magnitude % static_cast<uint64_t>(radix));
        digits += static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<uint64_t>(radix);
    } while (magnitude != 0);
    if (negative)
        digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string FloatToString(float value, int decimals)
{
    char buffer[4096];
    // A negative precision counts as none for printf, which would then print six decimals; it is
    // raised to 0 instead.
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", std::max(decimals, 0), double(value));
    if (written < 0)
        return std::string();
    // snprintf returns the length the full text needs, which may exceed the buffer, so the result
    // is cut at 4095 characters.
    return std::string(buffer, std::min<size_t>(size_t(written), sizeof buffer - 1));
}

std::string NumberToWord(int64_t value)
{
    static const char* const words[] = {"null",   "eins", "zwei", "drei", "vier", "f\xFCnf", "sechs",
                                        "sieben", "acht", "neun", "zehn", "elf",  "zw\xF6lf"};
    // The bounds match the table's 13 entries, index 0 to 12.
    if (value >= 0 && value <= 12)
        return GFX::TranslateText(words[value]);
    return IntToString(value, 10);
}

std::string UrlEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '\t':
        case '\n':
        case '\r':
        case '%':
        case '+':
        case '?':
            encoded += '%';
            // The high and the low half of the byte each pick one hex digit: a line feed, 0x0A,
            // becomes "%0A".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
            break;
        case ' ':
            encoded += '+';
            break;
        default:
            // "=" and "&" pass unchanged, so a query such as a=1&b=2 keeps its structure.
            encoded += c;
        }
    }
    return encoded;
}

std::string EncodeHtmlEntities(const std::string& text)
{
    // No replacement contains a character that is searched for, so the order of the passes does
    // not matter.
    static const std::pair<const char*, const char*> replacements[] = {
        {"\xF6", "&ouml;"}, {"\xD6", "&Ouml;"},  {"\xE4", "&auml;"}, {"\xC4", "&Auml;"}, {"\xFC", "&uuml;"},
        {"\xDC", "&Uuml;"}, {"\xDF", "&szlig;"}, {">", "&gt;"},      {"<", "&lt;"},      {"'", "&#0000039;"}};
    std::string result = text;
    for (const auto& [search, replacement] : replacements)
        result = ReplaceAll(result, search, replacement);
    return result;
}

int64_t FindInString(const std::string& needle, const std::string& haystack)
{
    const size_t found = haystack.find(needle);
    return found == std::string::npos ? -1 : static_cast<int64_t>(found);
}

std::string ToUpper(const std::string& text)
{
    std::string result = text;
    // toupper accepts only unsigned char values and EOF, so a char above 127, negative where char
    // is signed, has to be cast first.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search text is found at every position without moving start on, so the loop would
    // not end.
    if (search.empty())
        return text;
    std::string result;
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(search, start);
        if (found == std::string::npos)
            break;
        result.append(text, start, found - start);
        result += replacement;
        // The search goes on behind the match in the source text, so inserted text is not searched
        // again: replacing "a" with "aa" comes to an end.
        start = found + search.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces)
{
    pieces.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // There is one piece more than there are separators: "a::b" cut at ":" gives "a", "" and
        // "b", and an empty text gives one empty piece.
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ExtractBetween(const std::string& text, const std::string& startMarker, const std::string& endMarker)
{
    if (text.empty())
        return text;
    // Only this search uses upper-cased copies; the position found holds for the original text
    // because ToUpper keeps the length.
    const size_t startFound = ToUpper(text).find(ToUpper(startMarker));
    if (startFound == std::string::npos)
        return text;
    const size_t contentStart = startFound + startMarker.size();
    const size_t endFound = text.find(endMarker, contentStart);
    // A missing end marker gives an empty string, whereas a missing start marker gives back the
    // whole text.
    if (endFound == std::string::npos)
        return std::string();
    return text.substr(contentStart, endFound - contentStart);
}

bool WriteStringToFile(const std::string& text, const std::string& path)
{
    TMyStringList list;
    // The file ends with one line feed more than the text: "a\nb" is stored as "a\nb\n".
    // LoadFileToString joins the lines without it, so the text comes back as "a\nb".
    list.SetText(text);
    return list.TrySaveToFile(path);
}

std::string LoadFileToString(const std::string& path)
{
    // With an error code the check does not throw; a path that cannot be examined is reported as
    // missing.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw TFatalException("Cannot load file " + path + ", file does not exist");
    TMyStringList list;
    if (!list.TryLoadFromFile(path))
        throw TFatalException("Cannot load file " + path);
    return list.GetText();
}
