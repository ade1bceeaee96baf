/*
 * Follows the choice of language from the system setting to the translated text.
 * ChooseCrashReportLanguage maps a wxWidgets language to a catalog, a language name and a window
 * size; DetectSystemLanguage supplies that language from the locale variables;
 * InstallCrashReportTranslations then loads the catalog. The environment and the current folder
 * belong to the whole process, so the tests that change them put them back for the tests that
 * follow.
 */
#include "crashreport/CrashReportLanguage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "tests/crashreport/support/TestFolder.h"
#include "tests/support/MessageCatalogBytes.h"

using namespace crashreport;

namespace {
TEST(CrashReportLanguage, GermanForEveryGermanSystemEnglishForTheRest)
{
    struct Case
    {
        int systemLanguage;
        const char* catalog;
        const char* languageName;
        int clientHeight;
    };
    // Regional forms of German share one result, and other languages, even an unknown one, fall
    // back to English. The German window is 50 pixels higher at the same width.
    const Case cases[] = {
        {wxLANGUAGE_GERMAN, "de", "german", 480},
        {wxLANGUAGE_GERMAN_GERMANY, "de", "german", 480},
        {wxLANGUAGE_GERMAN_AUSTRIAN, "de", "german", 480},
        {wxLANGUAGE_GERMAN_BELGIUM, "de", "german", 480},
        {wxLANGUAGE_GERMAN_LIECHTENSTEIN, "de", "german", 480},
        {wxLANGUAGE_GERMAN_LUXEMBOURG, "de", "german", 480},
        {wxLANGUAGE_GERMAN_SWISS, "de", "german", 480},
        {wxLANGUAGE_ENGLISH_US, "en", "english", 430},
        {wxLANGUAGE_ENGLISH_UK, "en", "english", 430},
        {wxLANGUAGE_FRENCH, "en", "english", 430},
        {wxLANGUAGE_UNKNOWN, "en", "english", 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxLocale::GetLanguageName(c.systemLanguage).utf8_string());
        const CrashReportLanguage language = ChooseCrashReportLanguage(c.systemLanguage);
        EXPECT_EQ(language.catalogName, c.catalog);
        EXPECT_EQ(language.languageName, c.languageName);
        EXPECT_EQ(language.clientWidth, 350);
        EXPECT_EQ(language.clientHeight, c.clientHeight);
    }
    // The region is dropped as well: Swiss German becomes plain German, and American English plain
    // English.
    EXPECT_EQ(ChooseCrashReportLanguage(wxLANGUAGE_GERMAN_SWISS).localeLanguage, wxLANGUAGE_GERMAN);
    EXPECT_EQ(ChooseCrashReportLanguage(wxLANGUAGE_ENGLISH_US).localeLanguage, wxLANGUAGE_ENGLISH);
}

// Sets the locale variables for one case and puts the old values back.
class ScopedLocaleEnvironment
{
public:
    // Clears the four variables before setting the given ones, so that nothing from the machine
    // running the tests leaks into a case. Only these four are saved and restored, so values
    // should name no others.
    explicit ScopedLocaleEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // Copied into a string at once, because the pointer from getenv may no longer be valid
            // after the environment changes.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedLocaleEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string; the destructor unsets it in that case.
    std::map<std::string, std::optional<std::string>> saved_;
};

// German locale data is rarely installed on a build machine; the choice must not depend on it.
TEST(CrashReportLanguage, DetectsTheLanguageFromTheEnvironmentWithoutLocaleData)
{
    struct Case
    {
        const char* label;
        std::map<std::string, std::string> environment;
        const char* languageName;
    };
    // The last two cases set two variables that disagree, so the result shows which one was used:
    // en_GB in LC_ALL beats de_DE in LANG.
    const Case cases[] = {
        {"Swiss German", {{"LANG", "de_CH.UTF-8"}}, "german"},
        {"German", {{"LANG", "de_DE.UTF-8"}}, "german"},
        {"Austrian German with a modifier", {{"LANG", "de_AT@euro"}}, "german"},
        {"American English", {{"LANG", "en_US.UTF-8"}}, "english"},
        {"French", {{"LANG", "fr_FR.UTF-8"}}, "english"},
        {"C", {{"LANG", "C"}}, "english"},
        {"nothing set", {}, "english"},
        {"LC_ALL wins over LANG", {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "english"},
        {"LC_MESSAGES wins over LANG", {{"LC_MESSAGES", "de_LU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "german"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Needs a name: an unnamed object would be destroyed at the end of this line and restore
        // the variables before the language is detected.
        const ScopedLocaleEnvironment environment(c.environment);
        EXPECT_EQ(ChooseCrashReportLanguage(DetectSystemLanguage()).languageName, c.languageName);
    }
}

// The game passes its current folder on, and anyone may put files there: catalogs come only from beside the
// program. A damaged catalog there is refused (the toolkit would read outside it) and the texts stay English.
TEST(CrashReportLanguage, CatalogsComeOnlyFromBesideTheProgramAndAreCheckedFirst)
{
    const TestFolder folder;
    const std::filesystem::path current = folder.MakeFolder("current");
    const std::filesystem::path program = folder.MakeFolder("program");
    // A well-formed catalog with a different translation, so if it were ever loaded the wrong text
    // would show in the result.
    const std::string foreign = testsupport::MessageCatalogBytes(
        {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Send Error Report", "Untergeschoben"}});
    // Places a lookup relative to the current folder could reach. The last one lies beside the
    // current folder, not in it.
    for (const char* place : {"de", "internationalization/de", "../internationalization/de"}) {
        std::filesystem::create_directories(current / place);
        std::ofstream(current / place / "de.mo", std::ios::binary) << foreign;
    }
    std::filesystem::create_directories(program / "internationalization/de");
    const std::filesystem::path installed = program / "internationalization/de/de.mo";

    struct Case
    {
        const char* what;
        bool installedDamaged;
        const char* expected;
    };
    const Case cases[] = {
        {"sound catalog beside the program", false, "Fehlerbericht senden"},
        {"damaged catalog beside the program", true, "Send Error Report"},
    };
    // Remembered so that later tests do not run in a folder that is deleted with this test. The
    // loop uses only EXPECT, which does not return early, so the line restoring it is reached
    // after a failed case too.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(current);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = testsupport::MessageCatalogBytes(
            {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Send Error Report", "Fehlerbericht senden"}});
        // A table entry in a message catalog is a four-byte length and a four-byte offset. Adding
        // 8 skips the entry of the empty header string and 4 skips the next length, so this
        // overwrites the offset of "Send Error Report" with a position far past the end of the
        // file.
        if (c.installedDamaged)
            testsupport::PutWord(bytes, testsupport::MessageCatalogLayout::kFirstTableEntry + 8 + 4, 0x7FFFFFF0);
        // Replaces the catalog of the case before. The unnamed stream is closed at the end of this
        // statement, so the bytes are on disk before the catalog is loaded.
        std::ofstream(installed, std::ios::binary | std::ios::trunc) << bytes;
        // The result is held until the text has been looked up, and released before the next case
        // installs its own.
        const auto locale = InstallCrashReportTranslations(ChooseCrashReportLanguage(wxLANGUAGE_GERMAN),
                                                           CrashReportCatalogFolders(program.string()));
        EXPECT_EQ(wxGetTranslation("Send Error Report").utf8_string(), c.expected);
    }
    std::filesystem::current_path(previous);
}
} // namespace
