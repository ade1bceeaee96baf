#pragma once

#include <memory>
#include <string>

class wxLocale;

namespace crashreport {

// The two languages the program speaks: German for every German-speaking system, English for all others.
struct CrashReportLanguage
{
    int localeLanguage;       // the wxLanguage the locale is initialised for
    std::string catalogName;  // "de" or "en"
    std::string languageName; // "german" or "english"
    int clientWidth;          // the dialog's client area; German texts need more height
    int clientHeight;
};

// systemLanguage is a wxLanguage, as DetectSystemLanguage answers.
CrashReportLanguage ChooseCrashReportLanguage(int systemLanguage);

// The system's language as the toolkit reports it. The toolkit only knows languages whose C library locale is
// installed; for any other it falls back to the environment (LC_ALL, else LC_MESSAGES, else LANG, as the C library
// would read them), so a German player without German locale data still gets German texts.
int DetectSystemLanguage();

// Registers the catalog folders, each once: ".", "../internationalization" and "internationalization" (relative to
// the folder the game left current), then "internationalization" beside the program itself, which is where the
// build and an installation put the catalogs.
void AddCrashReportCatalogPrefixes(const std::string& programFolder);

// Initialises a locale for the language and loads its catalog. A locale the C library lacks or a missing catalog
// is not an error: the texts then stay as written. The locale must live as long as any text is shown.
std::unique_ptr<wxLocale> InstallCrashReportTranslations(const CrashReportLanguage& language);

} // namespace crashreport
