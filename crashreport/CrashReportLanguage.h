#pragma once

#include <memory>
#include <string>
#include <vector>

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

// Where the catalogs are looked for: "internationalization" beside the program itself, which is where the build
// and an installation put them, and nowhere else. Not the current folder, which the game passes on: whoever can
// put a file into the folder the game was started from must not choose what this program reads.
std::vector<std::string> CrashReportCatalogFolders(const std::string& programFolder);

// Initialises a locale for the language and loads its catalog from the folders, after checking it. A locale the C
// library lacks, a missing catalog or a damaged one (refused with one line on the error output) is not an error:
// the texts then stay as written. The locale must live as long as any text is shown.
std::unique_ptr<wxLocale> InstallCrashReportTranslations(const CrashReportLanguage& language,
                                                         const std::vector<std::string>& catalogFolders);

} // namespace crashreport
