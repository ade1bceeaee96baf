/*
 * Exercises helpers that ask the operating system for paths, files, disk space and a browser,
 * without depending on the user's own settings. Tests build a temporary folder, then point
 * environment variables, the temporary data path or other hooks at it through scoped objects that
 * put the old state back. Declaration order matters: the folder comes first, so it is removed
 * last, after the settings that name it are restored. The browser tests start a small shell script
 * as a separate process and wait for the file it leaves, while message boxes are recorded instead
 * of shown.
 */
#include "engine/foundation/SystemHelpers.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <sys/stat.h>
#include <thread>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

using testsupport::ScopedEnvironment;
using testsupport::ScopedTempDataPath;
using testsupport::TempFolder;

namespace {
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Tries up to 500 times with 10 ms between, about five seconds, because the browser script runs on
// its own and may finish later than the call that started it. An empty result compares unequal to
// any expected text, so a timeout fails the caller's check.
std::optional<std::string> WaitForFile(const std::string& path)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::ifstream file(path, std::ios::binary);
        if (file)
            return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A stand-in browser: it writes its single argument to <folder><name>.out. It names its tools by
// full path because the tests narrow PATH to its folder, so that no real browser can start.
void WriteFakeBrowser(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name;
    // The script writes under a .part name and then renames it. The .out file thus appears
    // complete, and WaitForFile cannot pick up a half-written one. The %s format keeps percent
    // signs in the address from being interpreted.
    WriteFile(path, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && /bin/mv \"$0.part\" \"$0.out\"\n");
    ::chmod(path.c_str(), 0755);
}

const char* const kBrowserFailure = "Your web browser could not be opened automatically. Please start your "
                                    "webbrowser manually and enter the following address:\r\n";
} // namespace

TEST(SystemHelpers, VersionTextTable)
{
    struct Case
    {
        int buildNumber;
        const char* expected;
    };
    // The digits are read as octal: 2572 -> 1402, 1750 -> 1000, 1761 -> 1009, 1762 -> 1010, 3720 -> 2000.
    const Case cases[] = {{2572, "1.402"}, {1750, "1.00"}, {1761, "1.09"}, {1762, "1.10"}, {3720, "2.00"}};
    // The thousands stand before the dot and the rest after it with at least two digits. 1750 in
    // octal is 512 + 448 + 40 = 1000, giving "1.00"; a rest of 9 gives "1.09" and a rest of 402
    // gives "1.402".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildNumber);
        EXPECT_EQ(GFX::VersionStringFromBuildNumber(c.buildNumber), c.expected);
    }
    EXPECT_EQ(GetVersionString(), "1.402");
}

TEST(SystemHelpers, TranslatedGameNameIsFixedAtTheFirstCall)
{
    // Another test in the same process may have asked for the name earlier and fixed it then. The
    // test therefore compares with whatever the first call here returns, not with the translated
    // word.
    std::string first;
    {
        const testsupport::ScopedTextTranslator translator(
            [](const std::string& source) { return source == "Marrowdale" ? "Ferrowyn" : source; });
        first = GetTranslatedGameName();
    }
    {
        const testsupport::ScopedTextTranslator translator(
            [](const std::string& source) { return source == "Marrowdale" ? "Other" : source; });
        EXPECT_EQ(GetTranslatedGameName(), first);
    }
    // The name must also stay the same once no translator of this test is installed.
    EXPECT_EQ(GetTranslatedGameName(), first);
}

TEST(SystemHelpers, InstallPathIsTheProgramFolder)
{
    const std::string path = GetInstallPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    // This ties the test to the name of its own program file; renaming the test program means
    // changing this line.
    EXPECT_TRUE(FileExists(path + "foundation_tests"));
    EXPECT_EQ(GetInstallPath(), path);
    EXPECT_EQ(GetInstallPathFallback(), std::filesystem::current_path().string() + "/");
}

TEST(SystemHelpers, AppDataAndTempFolders)
{
    const TempFolder temp;
    // Set after the temporary folder was made, so the folder itself does not move below its own
    // path.
    const ScopedEnvironment tmpdir("TMPDIR", temp.Path() + "tmp");
    {
        // Missing levels are created.
        const ScopedEnvironment cache("XDG_CACHE_HOME", temp.Path() + "a/b/cache");
        EXPECT_EQ(GetAppDataPath(), temp.Path() + "a/b/cache/");
        EXPECT_TRUE(std::filesystem::is_directory(temp.Path() + "a/b/cache"));
    }
    {
        const ScopedEnvironment home("HOME", temp.Path() + "home");
        // With the cache variable unset, the path is built from the home folder.
        const ScopedEnvironment cache("XDG_CACHE_HOME", std::nullopt);
        EXPECT_EQ(GetAppDataPath(), temp.Path() + "home/.cache/");
    }
    {
        // A cache folder that cannot exist falls back to the system temporary folder.
        WriteFile(temp.Path() + "file", "x");
        // The parent here is a regular file, so no folder can be created below it, whatever rights
        // the test runs with.
        const ScopedEnvironment cache("XDG_CACHE_HOME", temp.Path() + "file/cache");
        EXPECT_EQ(GetAppDataPath(), temp.Path() + "tmp/");
    }
    EXPECT_EQ(GetTempPathString(), temp.Path() + "tmp/");
}

TEST(SystemHelpers, FileExistsTable)
{
    const TempFolder temp;
    WriteFile(temp.Path() + "file", "x");
    struct Case
    {
        std::string path;
        bool exists;
    };
    // A folder counts as existing just like a file, and an empty path counts as missing.
    const Case cases[] = {
        {temp.Path() + "file", true}, {temp.Path(), true}, {temp.Path() + "missing", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.exists);
    }
}

TEST(SystemHelpers, FreeDiskSpace)
{
    const TempFolder temp;
    EXPECT_GE(GetFreeDiskSpaceMB(temp.Path()), 0);
    // A folder that cannot be asked gives -1, which keeps it apart from a full disk with 0 MB.
    EXPECT_EQ(GetFreeDiskSpaceMB(temp.Path() + "missing/"), -1);
    // The crash handler compares unsigned: "cannot tell" must read as plenty, never as 74 MB or less.
    EXPECT_GT(static_cast<uint64_t>(GetFreeDiskSpaceMB(temp.Path() + "missing/")), 74u);
    {
        const ScopedTempDataPath tempData(temp.Path() + "missing/");
        // An empty argument stands for the current temporary data path, so this repeats the
        // failure above through the provider.
        EXPECT_EQ(GetFreeDiskSpaceMB(""), -1);
        EXPECT_EQ(GFX::GetCurrentTempDataPath(), temp.Path() + "missing/");
    }
    {
        const ScopedTempDataPath tempData(temp.Path());
        EXPECT_GE(GetFreeDiskSpaceMB(""), 0);
    }
    // Without a provider the application-data folder is asked.
    const ScopedEnvironment cache("XDG_CACHE_HOME", temp.Path() + "cache");
    EXPECT_EQ(GFX::GetCurrentTempDataPath(), temp.Path() + "cache/");
    EXPECT_GE(GetFreeDiskSpaceMB(""), 0);
}

TEST(SystemHelpers, AddMatchingFileNamesKeepsOrderAndSkipsDuplicates)
{
    const TempFolder temp;
    for (const char* name : {"b.krc", "a.krc", "c.txt", "d.krc"})
        WriteFile(temp.Path() + name, "x");
    std::vector<std::string> names = {"zzz", "b.krc"};
    // Names already in the list keep their places: b.krc is not added twice and zzz stays although
    // no such file exists. A directory listing has no guaranteed order, so a.krc before d.krc
    // relies on the new names being sorted.
    AddMatchingFileNames(temp.Path(), "*.krc", names);
    EXPECT_EQ(names, (std::vector<std::string>{"zzz", "b.krc", "a.krc", "d.krc"}));
    AddMatchingFileNames(temp.Path(), "*", names);
    EXPECT_EQ(names, (std::vector<std::string>{"zzz", "b.krc", "a.krc", "d.krc", "c.txt"}));
    // A missing folder adds nothing and leaves the five names alone.
    AddMatchingFileNames(temp.Path() + "missing/", "*", names);
    EXPECT_EQ(names.size(), 5u);
}

TEST(SystemHelpers, ScreenColorDepthTable)
{
    struct Case
    {
        int bits;
        uint32_t redMask;
        int expected;
    };
    // A 16-bit format can hold 16 or 15 colour bits, and the red mask decides. F800 starts at bit
    // 11, leaving six bits for green, so the depth is 16; 7C00 starts at bit 10, and that or an
    // empty mask gives 15. Other sizes are returned as they are.
    const Case cases[] = {{16, 0xF800, 16},   {16, 0x7C00, 15}, {16, 0, 15},     {32, 0xFF0000, 32},
                          {24, 0xFF0000, 24}, {8, 0, 8},        {15, 0x7C00, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + "/" + std::to_string(c.redMask));
        EXPECT_EQ(GFX::ScreenColorDepthFromFormat(c.bits, c.redMask), c.expected);
    }
    EXPECT_EQ(GetScreenColorDepth(), 32);
    {
        // The override lasts for this block; the check after it shows that the default of 32
        // returns.
        const testsupport::ScopedScreenColorDepth depth(GFX::ScreenColorDepthFromFormat(16, 0xF800));
        EXPECT_EQ(GetScreenColorDepth(), 16);
    }
    EXPECT_EQ(GetScreenColorDepth(), 32);
}

TEST(SystemHelpers, SystemInformationTextHasSixLinesInOrder)
{
    const std::string text = GetSystemInformationText();
    // The whole text must match, including the space before the final two line feeds. The optional
    // minus sign allows for the -1 reported when free space cannot be read, and the escaped dot
    // keeps the version exact.
    const std::regex layout(" Version: " + GetTranslatedGameName() +
                            " 1\\.402\n"
                            " Free Disk Space: -?[0-9]+ MB\n"
                            " OS Version: [^\n]*\n"
                            " Physical RAM: [0-9]+MB\n"
                            " Current RAM Load: [0-9]+%\n"
                            " CPU: [^\n]* [^\n]* [0-9]+ MHz \n\n");
    EXPECT_TRUE(std::regex_match(text, layout)) << text;
    // The pattern accepts any operating system text, so the actual value is compared separately.
    EXPECT_NE(text.find(" OS Version: " + GFX::GetOperatingSystemVersionText() + "\n"), std::string::npos);
}

TEST(SystemHelpers, OpenUrlInBrowserPassesTheAddressAsOneArgument)
{
    const TempFolder temp;
    WriteFakeBrowser(temp.Path(), "xdg-open");
    const ScopedEnvironment path("PATH", temp.Path());
    testsupport::TRecordedMessageBoxes boxes;
    // The query holds spaces, a semicolon and a question mark, which a shell would treat
    // specially. It is encoded and joined with a question mark, while the space in the address
    // stays as it is; the recorded file shows that all of it arrived in a single argument.
    OpenUrlInBrowser("https://example.org/help page", false, "name=Jo Smith; rm -rf x?");
    EXPECT_EQ(WaitForFile(temp.Path() + "xdg-open.out"), "https://example.org/help page?name=Jo+Smith;+rm+-rf+x%3F");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(SystemHelpers, OpenUrlInBrowserFallsBackToTheUserBrowser)
{
    const TempFolder temp;
    WriteFakeBrowser(temp.Path(), "my-browser");
    const ScopedEnvironment path("PATH", temp.Path());
    // The variable holds a list separated by colons. No xdg-open exists in the narrowed PATH, so
    // the first entry of the list has to be started.
    const ScopedEnvironment browser("BROWSER", temp.Path() + "my-browser:other");
    const ScopedTempDataPath tempData(temp.Path());
    testsupport::TRecordedMessageBoxes boxes;
    OpenUrlInBrowser("https://example.org/", false, "");
    EXPECT_EQ(WaitForFile(temp.Path() + "my-browser.out"), "https://example.org/");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(SystemHelpers, OpenUrlInBrowserWithoutBrowserWritesPageAndTellsThePlayer)
{
    const TempFolder temp;
    const ScopedEnvironment path("PATH", temp.Path());
    const ScopedEnvironment browser("BROWSER", std::nullopt);
    const ScopedTempDataPath tempData(temp.Path());
    struct Case
    {
        bool suppress;
        size_t boxes;
    };
    const Case cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suppress);
        // A page left by the first case would satisfy the wait in the second without anything
        // being written.
        std::filesystem::remove(temp.Path() + "temp.html");
        testsupport::TRecordedMessageBoxes boxes;
        OpenUrlInBrowser("https://example.org/a", c.suppress, "q");
        // The page is expected in both cases; the suppress flag silences the message box and
        // nothing else.
        EXPECT_EQ(
            WaitForFile(temp.Path() + "temp.html"),
            "<HTML><HEAD><meta http-equiv=\"refresh\" content=\"0;URL=https://example.org/a?q\"></HEAD></HTML>\n");
        ASSERT_EQ(boxes.Shown().size(), c.boxes);
        if (c.boxes == 1) {
            const testsupport::ShownMessageBox& box = boxes.Shown().front();
            EXPECT_EQ(box.text, std::string(kBrowserFailure) + "https://example.org/a?q");
            EXPECT_EQ(box.caption, "");
            EXPECT_EQ(box.type, GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Error);
        }
    }
}

TEST(SystemHelpers, OpenUrlInBrowserSurvivesAnUnwritableTempFolder)
{
    const TempFolder temp;
    const ScopedEnvironment path("PATH", temp.Path());
    const ScopedEnvironment browser("BROWSER", std::nullopt);
    // This folder is never created, so the page cannot be written. The call must still not throw,
    // and the player still gets the message.
    const ScopedTempDataPath tempData(temp.Path() + "missing/");
    testsupport::TRecordedMessageBoxes boxes;
    EXPECT_NO_THROW(OpenUrlInBrowser("https://example.org/", false, ""));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(SystemHelpers, UnitTestFixturePrefersTheFolderBesideTheInstallFolder)
{
    // The process id keeps the probe files of test programs running at the same time apart.
    const std::string name = "systemhelpers-probe-" + std::to_string(::getpid());
    const std::string beside = GetInstallPath() + "../unittestfixtures/";
    const std::string inside = GetInstallPath() + "unittestfixtures/";
    std::filesystem::create_directories(beside);
    std::filesystem::create_directories(inside);
    const std::string besideFile = beside + name + "-expectedoutput.txt";
    const std::string insideFile = inside + name + "-expectedoutput.txt";
    // The order of steps matters. The inner file is written alone first, to show that it is found
    // at all; then the outer one is added and must win.
    WriteFile(insideFile, "inside");
    EXPECT_EQ(LoadUnitTestFixture(name), "inside");
    WriteFile(besideFile, "beside");
    EXPECT_EQ(LoadUnitTestFixture(name), "beside");
    std::filesystem::remove(besideFile);
    std::filesystem::remove(insideFile);
    // With both probe files removed there is nothing left to load, and that is an exception rather
    // than an empty text.
    EXPECT_THROW(LoadUnitTestFixture(name), TFatalException);
}
