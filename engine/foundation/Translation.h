#pragma once

#include <string>

namespace GFX {

// Texts pass through the active message catalog. The game base registers the catalog lookup as a
// TService<ITextTranslator> once its locale exists; until then (and in tests) a text is its own
// translation.
class ITextTranslator
{
public:
    virtual ~ITextTranslator() = default;

    virtual std::string Translate(const std::string& source) const = 0;
};

std::string TranslateText(const std::string& source);

} // namespace GFX
