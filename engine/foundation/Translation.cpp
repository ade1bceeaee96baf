/*
 * Asks for the translator service at each call, so a catalog registered later takes effect from
 * the next call on.
 */
#include "engine/foundation/Translation.h"

#include "engine/foundation/Service.h"

namespace GFX {

std::string TranslateText(const std::string& source)
{
    const ITextTranslator* translator = TService<ITextTranslator>::Get();
    return translator != nullptr ? translator->Translate(source) : source;
}

} // namespace GFX
