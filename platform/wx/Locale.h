#pragma once

#include <string>
#include <vector>

namespace platform {
// The program's one locale: the language chosen at start-up and its message catalogs "default"
// and "generic". Only translations are switched; number formatting (LC_NUMERIC) never changes, so
// scripts mean the same in every language.

// The system's locale name ("de_CH.UTF-8"), from LC_ALL, LC_MESSAGES or LANG.
std::string GetSystemLocaleName();
// The system language as the locale library numbers its languages.
int GetSystemLanguageNumber();
// Loads the catalogs of the language with this two-letter code ("se" is Swedish, whose catalog
// folder is "sv"), from the folders beside the program only. Missing catalogs leave texts
// untranslated; a damaged one is refused (see TakeCatalogProblems) and leaves them in English too.
void InitLocale(const std::string& languageCode);
// One line per catalog refused since the last call, for the main log (which does not exist yet
// when the locale is set up).
std::vector<std::string> TakeCatalogProblems();
// The catalog's translation of a Windows-1252 text, or the text itself.
std::string TranslateWithLocale(const std::string& source);
void ShutDownLocale();
} // namespace platform
