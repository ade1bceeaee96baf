#include "engine/foundation/Translation.h"

namespace GFX {

namespace
{
TextTranslator& Translator()
{
    static TextTranslator translator;
    return translator;
}
} // namespace

std::string TranslateText(const std::string& source)
{
    const TextTranslator& translator = Translator();
    return translator ? translator(source) : source;
}

void SetTextTranslator(TextTranslator translator)
{
    Translator() = std::move(translator);
}

} // namespace GFX
