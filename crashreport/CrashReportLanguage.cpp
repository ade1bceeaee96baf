#include "crashreport/CrashReportLanguage.h"

#include <cstdlib>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>

namespace crashreport {

CrashReportLanguage ChooseCrashReportLanguage(int systemLanguage)
{
    switch (systemLanguage) {
    case wxLANGUAGE_GERMAN:
    case wxLANGUAGE_GERMAN_GERMANY: // what a de_DE system reports
    case wxLANGUAGE_GERMAN_AUSTRIAN:
    case wxLANGUAGE_GERMAN_BELGIUM:
    case wxLANGUAGE_GERMAN_LIECHTENSTEIN:
    case wxLANGUAGE_GERMAN_LUXEMBOURG:
    case wxLANGUAGE_GERMAN_SWISS:
        return {wxLANGUAGE_GERMAN, "de", "german", 350, 480};
    default:
        return {wxLANGUAGE_ENGLISH, "en", "english", 350, 430};
    }
}

int DetectSystemLanguage()
{
    const int language = wxLocale::GetSystemLanguage();
    if (language != wxLANGUAGE_UNKNOWN && language != wxLANGUAGE_DEFAULT)
        return language;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        // "de_CH.UTF-8@euro" names the language "de_CH".
        std::string name = value;
        name = name.substr(0, name.find_first_of(".@"));
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(wxString::FromUTF8(name));
        return info ? info->Language : wxLANGUAGE_UNKNOWN;
    }
    return wxLANGUAGE_UNKNOWN;
}

void AddCrashReportCatalogPrefixes(const std::string& programFolder)
{
    for (const char* prefix : {".", "../internationalization", "internationalization"})
        wxLocale::AddCatalogLookupPathPrefix(prefix);
    if (!programFolder.empty())
        wxLocale::AddCatalogLookupPathPrefix(wxString::FromUTF8(programFolder + "/internationalization"));
}

std::unique_ptr<wxLocale> InstallCrashReportTranslations(const CrashReportLanguage& language)
{
    // Without the C library's locale wx warns in a box of its own; the catalogs load all the same.
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>();
    locale->Init(language.localeLanguage, wxLOCALE_LOAD_DEFAULT);
    locale->AddCatalog(wxString::FromUTF8(language.catalogName));
    return locale;
}

} // namespace crashreport
