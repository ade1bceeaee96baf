#include "platform/wx/Locale.h"

#include <cstdlib>
#include <memory>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include "platform/Folders.h"

namespace platform
{

namespace
{
// Message ids of the catalogs are written in ISO-8859-15; the game's texts are Windows-1252.
wxCSConv& MessageIdCharset()
{
    static wxCSConv charset(wxFONTENCODING_ISO8859_15);
    return charset;
}

wxCSConv& GameCharset()
{
    static wxCSConv charset(wxFONTENCODING_CP1252);
    return charset;
}

wxLanguage LanguageForCode(const std::string& code)
{
    struct Entry
    {
        const char* code;
        wxLanguage language;
    };
    static const Entry entries[] = {{"de", wxLANGUAGE_GERMAN},     {"es", wxLANGUAGE_SPANISH},
                                    {"fr", wxLANGUAGE_FRENCH},     {"nl", wxLANGUAGE_DUTCH},
                                    {"se", wxLANGUAGE_SWEDISH},    {"it", wxLANGUAGE_ITALIAN},
                                    {"pt", wxLANGUAGE_PORTUGUESE}, {"en", wxLANGUAGE_ENGLISH}};
    for (const Entry& entry : entries)
        if (code == entry.code)
            return entry.language;
    return wxLANGUAGE_ENGLISH;
}

bool g_prefixesAdded = false;
} // namespace

std::string GetSystemLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

int GetSystemLanguageNumber()
{
    return wxLocale::GetSystemLanguage();
}

void InitLocale(const std::string& languageCode)
{
    if (!g_prefixesAdded) {
        // Catalogs lie beside the program, in the folders a translator's tree uses: "<prefix>/<lang>/"
        // with the language folders "en", "de", … one or two levels up.
        const std::string install = WithTrailingSlash(GetExecutableFolder());
        for (const char* prefix : {".", "..", "../..", "../en", "../de", "../it", "../fr", "../es", "../nl", "../sv",
                                   "../pt", "en", "de", "it", "fr", "es", "nl", "sv", "pt"})
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(install + prefix));
        g_prefixesAdded = true;
    }
    auto translations = std::make_unique<wxTranslations>();
    const wxLanguage language = LanguageForCode(languageCode);
    translations->SetLanguage(language);
    translations->AddCatalog("default", wxLANGUAGE_ENGLISH_US);
    translations->AddCatalog("generic", wxLANGUAGE_ENGLISH_US);
    wxTranslations::Set(translations.release());
}

std::string TranslateWithLocale(const std::string& source)
{
    wxTranslations* translations = wxTranslations::Get();
    if (translations == nullptr || source.empty())
        return source;
    const wxString id(source.c_str(), MessageIdCharset());
    const wxString* translated = translations->GetTranslatedString(id);
    if (translated == nullptr)
        return source;
    const wxCharBuffer bytes = translated->mb_str(GameCharset());
    return bytes.data() != nullptr ? std::string(bytes.data()) : source;
}

void ShutDownLocale()
{
    wxTranslations::Set(nullptr);
}

} // namespace platform
