/*
 * Picks the dialog's language and loads its texts. DetectSystemLanguage supplies a wxLanguage
 * number, ChooseCrashReportLanguage maps it to one of two fixed records, and
 * InstallCrashReportTranslations sets up a locale and a catalog from that record.
 */
#include "crashreport/CrashReportLanguage.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "platform/catalogs/CheckedCatalogLoader.h"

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
    // Also takes wxLANGUAGE_UNKNOWN, so a failed detection ends in English.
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
        // The first variable that is set and not empty decides, even if its name is unknown: with
        // LC_ALL set to such a name, LANG is not consulted.
        return info ? info->Language : wxLANGUAGE_UNKNOWN;
    }
    return wxLANGUAGE_UNKNOWN;
}

std::vector<std::string> CrashReportCatalogFolders(const std::string& programFolder)
{
    // An empty folder would otherwise turn into "/internationalization" at the root of the file
    // system.
    if (programFolder.empty())
        return {};
    return {programFolder + "/internationalization"};
}

std::unique_ptr<wxLocale> InstallCrashReportTranslations(const CrashReportLanguage& language,
                                                         const std::vector<std::string>& catalogFolders)
{
    // Without the C library's locale wx warns in a box of its own; the catalogs load all the same.
    wxLogNull quiet;
    auto locale = std::make_unique<wxLocale>();
    locale->Init(language.localeLanguage, wxLOCALE_LOAD_DEFAULT);
    if (wxTranslations* translations = wxTranslations::Get()) {
        // The loader must be in place before AddCatalog, which fetches the catalog through it.
        // SetLoader takes ownership, so the loader is not deleted here.
        translations->SetLoader(new platform::CheckedCatalogLoader(
            catalogFolders, [](const std::string& line) { std::fprintf(stderr, "kestrany: %s\n", line.c_str()); }));
        translations->AddCatalog(wxString::FromUTF8(language.catalogName));
    }
    return locale;
}

} // namespace crashreport
