#pragma once

#include <functional>
#include <string>

namespace GFX {

// Texts pass through the active message catalog. The application installs the catalog
// lookup once its locale exists; until then (and in tests) a text is its own translation.
using TextTranslator = std::function<std::string(const std::string& source)>;

std::string TranslateText(const std::string& source);
void SetTextTranslator(TextTranslator translator);

} // namespace GFX
