/*
 * Finds the credits text for a language, falling back to English and then to an empty text, and
 * works out from a character count how long the text scrolls and the screen stays.
 */
#include "game/screens/CreditsText.h"

#include <filesystem>
#include <fstream>

namespace NoNo {
namespace {

const char* const kCreditsLanguages[] = {"en", "de", "nl", "fr", "it", "pt", "es", "se"};

bool ReadLines(const std::string& path, std::string& text)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    std::string joined;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The line feed goes in front of each line but the first, so "a\r\nb\r\n" becomes "a\nb".
        joined += (first ? "" : "\n") + line;
        first = false;
    }
    text = joined;
    return true;
}

} // namespace

std::string CreditsFilePath(const std::string& dataFolder, const std::string& languageCode)
{
    std::string code = "en";
    for (const char* known : kCreditsLanguages)
        if (languageCode == known)
            code = known;
    return dataFolder + "credits-formatted-" + code + ".txt";
}

std::string LoadCreditsText(const std::string& dataFolder, const std::string& languageCode)
{
    std::string text;
    if (ReadLines(CreditsFilePath(dataFolder, languageCode), text))
        return text;
    if (ReadLines(CreditsFilePath(dataFolder, "en"), text))
        return text;
    return std::string();
}

TCreditsTiming CreditsTimingFor(std::size_t characters)
{
    // Worked out in 64 bits, multiplying before dividing: 1000 characters stay 80800 ms and scroll
    // for 48480 ms; an empty text still gives 800 and 480.
    const int64_t stay = 80 * int64_t(characters) + 800;
    const int64_t scroll = stay * 6 / 10;
    return {int32_t(scroll), int32_t(stay)};
}

} // namespace NoNo
