#pragma once

// "levels.xml": the temples and the quest levels in playing order with their captions and texts.
// The game reads every language's attribute by its two-letter code; languages without texts of
// their own get the English ones. The file is plain ASCII: letters beyond it are written as the
// named entities the game's script reader turns into Latin-1.

#include <string>

#include "tools/levelart/Catalogue.h"

namespace LevelArt {

// The language codes the game can pick.
inline constexpr const char* kLanguageCodes[] = {"en", "de", "nl", "fr", "it", "pt", "es", "se"};

// Escapes a UTF-8 text for an attribute value. Raises std::runtime_error for a character that has
// no entity the game knows.
std::string XmlAttributeText(const std::string& utf8);

std::string WriteLevelsXml(const Catalogue& catalogue);

} // namespace LevelArt
