// Message catalogs are files anyone with access to the program's folders can replace: whatever the
// bytes, the check either refuses them or the toolkit reads them without touching memory outside them,
// and every lookup in an accepted catalog stays inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/arrstr.h>
#include <wx/init.h>
#include <wx/translation.h>

#include "platform/catalogs/CheckedCatalogLoader.h"

namespace {

// Hands the input to the toolkit as the catalog of every language, the way the game's loader does.
class BytesLoader : public wxTranslationsLoader
{
public:
    explicit BytesLoader(std::string bytes) : m_bytes(std::move(bytes)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& /*lang*/) override
    {
        std::string problem;
        return platform::CheckedCatalogLoader::CatalogFromBytes(m_bytes, domain, problem);
    }
    wxArrayString GetAvailableTranslations(const wxString& /*domain*/) const override
    {
        wxArrayString languages;
        languages.Add("de");
        return languages;
    }

private:
    std::string m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer toolkit;
    wxTranslations translations;
    translations.SetLoader(new BytesLoader(std::string(reinterpret_cast<const char*>(data), size)));
    translations.SetLanguage("de");
    if (!translations.AddCatalog("fuzz"))
        return 0;
    for (const char* original : {"", "Quit", "Send Error Report", "a"})
        (void)translations.GetTranslatedString(original, "fuzz");
    for (unsigned count : {0u, 1u, 3u, 1000u})
        (void)translations.GetTranslatedString("a", count, "fuzz");
    (void)translations.GetHeaderValue("Content-Type", "fuzz");
    return 0;
}
