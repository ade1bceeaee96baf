/*
 * Turns game texts into the chosen language through wxTranslations. InitLocale installs one global
 * translations object, whose loader searches folders built from the executable's location and
 * reports problems into a static list that TakeCatalogProblems hands over and empties.
 * TranslateWithLocale looks texts up in that object, converting charsets on the way in and out.
 * While no object is installed, it returns its input unchanged.
 */
#include "platform/wx/Locale.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include "platform/Folders.h"
#include "platform/catalogs/CheckedCatalogLoader.h"

namespace platform {

namespace {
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

// The match is exact and case-sensitive; a code outside the table, such as "sv" or "DE", falls
// back to English.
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

// Catalogs lie beside the program, in the folders a translator's tree uses: "<folder>/<lang>/" with
// the language folders "en", "de", … one or two levels up. Never the current folder: whoever starts
// the game may have put anything there.
std::vector<std::string> CatalogFolders()
{
    // The prefixes are appended as they are, so the slash must be there: "/opt/game/" and "../de"
    // give "/opt/game/../de".
    const std::string install = WithTrailingSlash(GetExecutableFolder());
    std::vector<std::string> folders;
    for (const char* prefix : {".", "..", "../..", "../en", "../de", "../it", "../fr", "../es", "../nl", "../sv",
                               "../pt", "en", "de", "it", "fr", "es", "nl", "sv", "pt"})
        folders.push_back(install + prefix);
    return folders;
}

std::vector<std::string>& CatalogProblems()
{
    static std::vector<std::string> problems;
    return problems;
}
} // namespace

std::string GetSystemLocaleName()
{
    // The first variable that is set and not empty wins: with LC_ALL empty, LC_MESSAGES unset and
    // LANG "de_CH.UTF-8", the result is "de_CH.UTF-8".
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
    auto translations = std::make_unique<wxTranslations>();
    // The translations object takes ownership of the loader and deletes it.
    translations->SetLoader(
        new CheckedCatalogLoader(CatalogFolders(), [](const std::string& line) { CatalogProblems().push_back(line); }));
    const wxLanguage language = LanguageForCode(languageCode);
    // AddCatalog loads for the language in force when it is called, so loader and language must be
    // set first.
    translations->SetLanguage(language);
    translations->AddCatalog("default", wxLANGUAGE_ENGLISH_US);
    translations->AddCatalog("generic", wxLANGUAGE_ENGLISH_US);
    // Set takes ownership and deletes any earlier object, so calling InitLocale again replaces the
    // previous translations.
    wxTranslations::Set(translations.release());
}

std::string TranslateWithLocale(const std::string& source)
{
    wxTranslations* translations = wxTranslations::Get();
    if (translations == nullptr || source.empty())
        return source;
    const wxString id(source.c_str(), MessageIdCharset());
    // No domain is given, so the lookup goes through all loaded catalogs.
    const wxString* translated = translations->GetTranslatedString(id);
    if (translated == nullptr)
        return source;
    const wxCharBuffer bytes = translated->mb_str(GameCharset());
    return bytes.data() != nullptr ? std::string(bytes.data()) : source;
}

std::vector<std::string> TakeCatalogProblems()
{
    return std::exchange(CatalogProblems(), {});
}

void ShutDownLocale()
{
    wxTranslations::Set(nullptr);
}

} // namespace platform
