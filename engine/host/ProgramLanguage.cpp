/*
 * Settles the program's language once and hands it to the locale, the language code and the text
 * lookup. The override lives in a single string: a value set earlier counts unless the override
 * file exists, whose text then replaces it.
 */
#include "engine/host/ProgramLanguage.h"

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/foundation/Translation.h"
#include "platform/wx/Locale.h"

namespace GFX {

namespace {
std::string& LanguageOverride()
{
    // Built on first use, so an override can be set at any point of start-up.
    static std::string language;
    return language;
}

// The locale's catalogs; it stays registered after the game base, as texts are still looked up then.
class TLocaleTranslator final : public ITextTranslator
{
public:
    std::string Translate(const std::string& source) const override { return platform::TranslateWithLocale(source); }
};
TLocaleTranslator g_localeTranslator;
} // namespace

void TProgramLanguage::SetOverride(const std::string& language)
{
    LanguageOverride() = language;
}

const std::string& TProgramLanguage::GetOverride()
{
    return LanguageOverride();
}

void TProgramLanguage::SetUp()
{
    const std::string overrideFile = GetInstallPath() + "overridenlanguage";
    if (FileExists(overrideFile))
        SetOverride(LoadFileToString(overrideFile));
    std::string code = GFX::LanguageCodeFromOverride(GetOverride());
    // Reached when there is no override or when it yields no language code.
    if (code.empty())
        code = GFX::LanguageCodeFromLocaleName(platform::GetSystemLocaleName());
    platform::InitLocale(code);
    GFX::SetLanguageCode(code);
    GFX::TService<GFX::ITextTranslator>::Register(g_localeTranslator);
}

} // namespace GFX
