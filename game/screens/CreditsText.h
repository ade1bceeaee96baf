#pragma once

// The credits text of the end of the game and its scrolling times.

#include <cstdint>
#include <string>

namespace NoNo {

// "credits-formatted-<code>.txt" in the data folder (which ends with "/"), for the language code;
// "en" stands in for a language the credits do not know.
std::string CreditsFilePath(const std::string& dataFolder, const std::string& languageCode);

// The credits of the language, else the English credits, else the empty text: a missing file never
// ends the game. Lines are joined with one line feed, none at the end.
std::string LoadCreditsText(const std::string& dataFolder, const std::string& languageCode);

struct TCreditsTiming
{
    int32_t scrollMilliseconds; // the text moves from below the screen to above it
    int32_t stayMilliseconds;   // the screen returns to the main menu after this
};

// From the text's length in characters: the screen stays 80 ms a character plus 800 ms, the text
// scrolls for 0.6 of that.
TCreditsTiming CreditsTimingFor(std::size_t characters);

} // namespace NoNo
