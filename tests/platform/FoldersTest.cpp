/*
 * Pins how base folders are derived from environment variables or the password entry, how paths
 * are classified, how nested folders are made and how names are listed by pattern. Tests of the
 * lookups hold a ScopedEnvironment while the getter runs, so one case's value is gone before the
 * next begins. Tests on disk build their paths by appending names straight to a TempFolder's path,
 * which therefore has to end in a slash.
 */
#include "platform/Folders.h"

#include "tests/support/TempFolder.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScopedEnvironment;
using testsupport::TempFolder;

namespace {
// A fresh folder under the system's temporary folder, removed with everything in it.
// Sets (or, with nullopt, unsets) an environment variable and puts the old value back.
void Touch(const std::string& path)
{
    // The temporary stream is closed at the end of the statement, so the one-byte file is complete
    // when the function returns.
    std::ofstream(path) << "x";
}
} // namespace

TEST(Folders, UserFoldersFollowXdgVariablesAndHome)
{
    struct Case
    {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/x", "/srv/x/"},              // trailing "/" added
        {"/srv/y/", "/srv/y/"},             // kept
        {"relative/path", "/home/tester/"}, // relative values are invalid: home is used
        {"", "/home/tester/"},              // empty counts as unset
        {std::nullopt, "/home/tester/"},
    };
    // Declared outside the loops because the home fallback is needed in both of them; the missing
    // slash at the end lets the expected paths show that one is added.
    const ScopedEnvironment home("HOME", "/home/tester");
    struct Folder
    {
        const char* variable;
        // A plain function pointer, so one table of values runs through the three getters.
        std::string (*get)();
        const char* underHome;
    };
    const Folder folders[] = {{"XDG_DATA_HOME", platform::GetUserDataHome, ".local/share/"},
                              {"XDG_CACHE_HOME", platform::GetUserCacheHome, ".cache/"},
                              {"XDG_CONFIG_HOME", platform::GetUserConfigHome, ".config/"}};
    for (const Folder& folder : folders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(folder.variable) + "=" + c.xdg.value_or("<unset>"));
            const ScopedEnvironment xdg(folder.variable, c.xdg);
            // "/home/tester/" marks the home fallback, and only there is the subfolder added:
            // "relative/path" in XDG_CACHE_HOME gives "/home/tester/.cache/", while "/srv/x" gives
            // just "/srv/x/".
            const std::string expected = c.expected == "/home/tester/" ? c.expected + folder.underHome : c.expected;
            EXPECT_EQ(folder.get(), expected);
        }
    }
}

TEST(Folders, HomeComesFromThePasswordEntryWhenUnset)
{
    const ScopedEnvironment home("HOME", std::nullopt);
    // Taken into its own string before the test calls getpwuid, whose static storage a later call
    // may overwrite.
    const std::string folder = platform::GetHomeFolder();
    // Whatever the account's entry says, with a slash added; nothing when it has no home folder.
    const passwd* entry = ::getpwuid(::getuid());
    std::string expected = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
    if (!expected.empty() && expected.back() != '/')
        expected += '/';
    EXPECT_EQ(folder, expected);
}

TEST(Folders, SystemTempFolderTable)
{
    struct Case
    {
        std::optional<std::string> tmpdir;
        const char* expected;
    };
    // Same rule as for the XDG variables: a relative or empty value counts as unset, here with
    // "/tmp/" as the fallback.
    const Case cases[] = {{"/var/tmp", "/var/tmp/"}, {"scratch", "/tmp/"}, {"", "/tmp/"}, {std::nullopt, "/tmp/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("<unset>"));
        const ScopedEnvironment tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(platform::GetSystemTempFolder(), c.expected);
    }
}

TEST(Folders, ExecutableFolderHoldsTheRunningProgram)
{
    const std::string folder = platform::GetExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // Ties the test to the name of its own binary: renaming the build target means changing this
    // string.
    EXPECT_TRUE(platform::IsRegularFile(folder + "platform_tests"));
    EXPECT_EQ(platform::GetCurrentFolder().back(), '/');
}

TEST(Folders, PathKinds)
{
    const TempFolder temp;
    Touch(temp.Path() + "file");
    struct Case
    {
        std::string path;
        bool exists, folder, file;
    };
    const Case cases[] = {{temp.Path(), true, true, false},
                          {temp.Path() + "file", true, false, true},
                          {temp.Path() + "missing", false, false, false},
                          {"", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::PathExists(c.path), c.exists);
        EXPECT_EQ(platform::IsFolder(c.path), c.folder);
        EXPECT_EQ(platform::IsRegularFile(c.path), c.file);
    }
}

TEST(Folders, CreateFolderWithParentsMakesEveryMissingLevelPrivate)
{
    const TempFolder temp;
    const std::string deep = temp.Path() + "a/b/c/";
    ASSERT_TRUE(platform::CreateFolderWithParents(deep));
    EXPECT_TRUE(platform::IsFolder(deep));
    struct stat info
    {
    };
    ASSERT_EQ(::stat((temp.Path() + "a").c_str(), &info), 0);
    // The topmost new level is checked, not just the last one. A plain mkdir with 0777 under the
    // usual umask 022 would leave 0755 here.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Existing folders are fine, with or without the trailing slash.
    EXPECT_TRUE(platform::CreateFolderWithParents(deep));
    EXPECT_TRUE(platform::CreateFolderWithParents(temp.Path() + "a/b"));
}

TEST(Folders, CreateFolderWithParentsFailsBelowAFile)
{
    const TempFolder temp;
    Touch(temp.Path() + "file");
    EXPECT_FALSE(platform::CreateFolderWithParents(temp.Path() + "file/sub/"));
    // An existing path counts as success only when it is a folder; a file at the end of the path
    // fails just like one in the middle.
    EXPECT_FALSE(platform::CreateFolderWithParents(temp.Path() + "file"));
    EXPECT_FALSE(platform::CreateFolderWithParents(""));
}

TEST(Folders, FindMatchingNamesTable)
{
    const TempFolder temp;
    // Wildcard characters in the folder part are part of its name, not a pattern.
    const std::string folder = temp.Path() + "data [*]/";
    // Creates the odd-named parent as well, and gives a folder whose own name matches "*.krc".
    ASSERT_TRUE(platform::CreateFolderWithParents(folder + "sub.krc"));
    for (const char* name : {"b.krc", "a.krc", "c.txt", ".hidden.krc", "A.KRC", "level10.lvl", "level2.lvl"})
        Touch(folder + name);
    struct Case
    {
        std::string pattern;
        std::vector<std::string> expected;
    };
    // The names come back sorted, though b.krc is created before a.krc. A leading star also
    // matches the dot of ".hidden.krc", unlike in a shell; case counts, so A.KRC is left out; and
    // "?" takes one character, so level10.lvl does not match.
    const Case cases[] = {
        {"*.krc", {".hidden.krc", "a.krc", "b.krc", "sub.krc"}},
        {"level?.lvl", {"level2.lvl"}},
        {"[ab].*", {"a.krc", "b.krc"}},
        {"c.txt", {"c.txt"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(platform::FindMatchingNames(folder + c.pattern), c.expected);
    }
    EXPECT_TRUE(platform::FindMatchingNames(temp.Path() + "missing/*").empty());
}
