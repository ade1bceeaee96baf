/*
 * Covers the text file that stores settings by key: its naming, the parsing of damaged text, and
 * saves that either replace the file completely or leave it alone. A key selects a file name, and
 * the file holds a key line followed by value lines with base64 names and data. A save merges the
 * new values into what is stored, writes a temporary file, flushes it and renames it over the old
 * one. Many tests therefore compare both the file's text and the names in the folder after a
 * failure, to show that neither a half-written file nor a temporary one remains.
 */
#include "platform/SettingsFile.h"
#include "platform/DurableFile.h"
#include "tests/support/ReadWholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::SettingsFile;
using platform::SettingsFileContents;
using platform::StoredSettingsValue;

namespace {
// Bypasses SettingsFile, so tests can plant text a save would not produce. The parent folder has
// to exist, since a stream that fails to open reports nothing here.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Returns every name in the folder, so comparing with {"settings"} also proves that no temporary
// file was left.
std::set<std::string> FolderNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Includes the zero byte, line ends and bytes above 0x7F, which would break a plain text line if
// stored unencoded.
std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// A private configuration folder per test; tests of one program may run side by side.
class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "marrowdale-settingsfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Only the root exists so far. A save creates this folder itself, while tests that plant a
        // file directly have to create it first.
        m_folder = (m_root / "marrowdale").string() + "/";
    }

    // Gives the owner's rights back first: a test may have made the folder read-only, and its
    // entries could not be deleted then. The folder is checked for because fs::permissions throws
    // on a missing path and not every test creates it.
    void TearDown() override
    {
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(m_folder))
            fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_root);
    }

    // Makes a new object per call, so values pass from a save to a later read through the disk and
    // not through memory.
    SettingsFile GameFile() const { return SettingsFile(SettingsFile::kGameKeyPath, m_folder); }

    fs::path m_root;
    // Ends in a slash, so file names are appended directly.
    std::string m_folder;
};
} // namespace

TEST(SettingsFileNames, GameKeyIsSettingsOthersStayInsideTheFolder)
{
    // The game's key has no backslash at its end; the same text with one is a different key and is
    // in the table below.
    EXPECT_EQ(SettingsFile::FileNameForKey("Software\\velmoor\\non"), "settings");
    // Other keys get a prefix and their special characters as % and two hex digits: the backslash,
    // 0x5C, becomes %5C.
    EXPECT_EQ(SettingsFile::FileNameForKey("Software\\velmoor\\settingstest\\"),
              "settings-Software%5Cvelmoor%5Csettingstest%5C");

    // Picked to collide under a careless mapping. If "-" became %2D while "%" was kept, "x-y" and
    // "x%2Dy" would share a name; the two keys of 300 and 301 characters would too if long names
    // were simply cut at the limit.
    const std::string keys[] = {"",
                                ".",
                                "..",
                                "../../etc/passwd",
                                "a/b",
                                "Software\\velmoor\\non\\",
                                "Software/velmoor/non",
                                "x-y",
                                "x%2Dy",
                                "with space",
                                std::string("nul\0byte", 8),
                                "\xE4\xF6\xFC",
                                std::string(300, 'k'),
                                std::string(300, 'k') + "2",
                                std::string(300, '.')};
    std::set<std::string> names;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const std::string name = SettingsFile::FileNameForKey(key);
        EXPECT_EQ(name.find('/'), std::string::npos);
        // Dots are kept for names made from a settings file, such as "settings.bad" or
        // "settings.tmpAb3xYz", so no key's file can be mistaken for one of those.
        EXPECT_EQ(name.find('.'), std::string::npos);
        // A zero byte would end the path early once it reaches a system call.
        EXPECT_EQ(name.find('\0'), std::string::npos);
        // Linux file systems commonly allow 255 bytes per name, so there is still room for a
        // suffix on a temporary or set-aside file.
        EXPECT_LE(name.size(), 200u);
        // insert reports false when the name is already in the set, which means two keys share one
        // file.
        EXPECT_TRUE(names.insert(name).second) << "shared name " << name;
    }
}

TEST(SettingsFileNames, FolderFollowsXdgConfigHome)
{
    // Copied into strings before the first setenv, which may invalidate what getenv returned.
    const std::string savedConfig = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";

    ::setenv("XDG_CONFIG_HOME", "/tmp/some-config", 1);
    ::setenv("HOME", "/tmp/some-home", 1);
    EXPECT_EQ(SettingsFile::DefaultFolder(), "/tmp/some-config/marrowdale/");
    // Without a folder argument the constructor uses the default folder.
    EXPECT_EQ(SettingsFile(SettingsFile::kGameKeyPath).GetPath(), "/tmp/some-config/marrowdale/settings");
    // A relative value is not a valid base folder.
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(SettingsFile::DefaultFolder(), "/tmp/some-home/.config/marrowdale/");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFile::DefaultFolder(), "/tmp/some-home/.config/marrowdale/");

    ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SettingsFileTest, AnyNameAndBytesRoundTrip)
{
    // The explicit lengths are needed because a literal's text would otherwise stop at its first
    // zero byte. The 40000 bytes make 13334 base64 groups, or 53336 characters on one line, so
    // lines must not be limited to a small buffer.
    const std::map<std::string, std::string> values = {
        {"", "empty name"},
        {"musicvol", ""},
        {"with space", "x"},
        {"line\nbreak\r", "y"},
        {"\xE4\xF6\xFC", AllBytes()},
        {std::string("nul\0name", 8), std::string("\0\0\0", 3)},
        {"long", std::string(40000, '\xAB')},
    };
    std::string error;
    ASSERT_TRUE(GameFile().SetValues(values, error)) << error;

    const SettingsFileContents contents = GameFile().Read();
    EXPECT_TRUE(contents.problems.empty());
    ASSERT_EQ(contents.values.size(), values.size());
    for (const auto& [name, bytes] : values) {
        SCOPED_TRACE(name);
        ASSERT_EQ(contents.values.count(name), 1u);
        EXPECT_EQ(contents.values.at(name).bytes, bytes);
    }

    // One line per value besides the header and the key; nothing but printable ASCII.
    const std::string text = testsupport::ReadWholeFile(m_folder + "settings");
    // Seven values plus the header and key lines make nine line ends, so the line breaks inside
    // names and data were encoded.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(values.size() + 2));
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F));
}

TEST_F(SettingsFileTest, MissingFileIsAnEmptyKey)
{
    const SettingsFileContents contents = GameFile().Read();
    EXPECT_TRUE(contents.values.empty());
    EXPECT_TRUE(contents.problems.empty());
    // A key without a file is free to be saved, unlike one whose file names another key.
    EXPECT_TRUE(contents.belongsToKey);
}

TEST_F(SettingsFileTest, DamagedLinesAreSkippedTheRestIsRead)
{
    fs::create_directories(m_folder);
    // "a" = YQ==, "b" = Yg==, "c" = Yw==; "QUJD" = "ABC".
    WriteFile(m_folder + "settings", "# comment\n"
                                     "key U29mdHdhcmVcdmVsbW9vclxub24=\n"
                                     "value YQ== QUJD\n"
                                     "\n"
                                     "garbage\n"           // 5
                                     "value\n"             // 6
                                     "value Yg==\n"        // 7
                                     "value Yg== QUJD x\n" // 8
                                     "value !!!! QUJD\n"   // 9
                                     "value YQ QUJD\n"     // 10
                                     "key\n"               // 11
                                     "key %%%%\n"          // 12
                                     "value Yw== QU=D\r\n"
                                     "value Yg== \n"
                                     "value Yg QUJD\n" // 15
                                     "value Yw==");    // 16, unterminated
    const SettingsFileContents contents = GameFile().Read();
    EXPECT_TRUE(contents.belongsToKey);
    ASSERT_EQ(contents.values.size(), 3u);
    EXPECT_EQ(contents.values.at("a").bytes, "ABC");
    EXPECT_EQ(contents.values.at("b").bytes, "");
    ASSERT_EQ(contents.problems.size(), 10u);
    EXPECT_NE(contents.problems[0].find("line 5"), std::string::npos);
    // Read adds the file's path to the message; Parse sees only text and gives the line number
    // alone.
    EXPECT_NE(contents.problems[0].find(m_folder + "settings"), std::string::npos);
    EXPECT_NE(contents.problems.back().find("line 16"), std::string::npos);
}

TEST_F(SettingsFileTest, ValueTextThatIsNotBase64IsKeptButHasNoBytes)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // Valid text comes in groups of four with at most two "=" and those at the very end. "QUJ" is
    // one short, "Q===" has too few bits left for a byte, and "QQ==QUJD" goes on after its
    // padding.
    const Case cases[] = {{"", true},      {"QUJD", true},  {"QUI=", true},     {"QQ==", true},
                          {"QUJ", false},  {"QU=D", false}, {"Q===", false},    {"QUJD=", false},
                          {"QU*D", false}, {"====", false}, {"QQ==QUJD", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Text without a key line is accepted, so the cases need only the value line.
        const SettingsFileContents contents =
            SettingsFile::Parse(std::string("value bmFtZQ== ") + c.text + "\n", SettingsFile::kGameKeyPath);
        EXPECT_TRUE(contents.problems.empty());
        ASSERT_EQ(contents.values.count("name"), 1u);
        // The text is kept as it stands even when it cannot be decoded, which lets a later save
        // write it back unchanged.
        EXPECT_EQ(contents.values.at("name").encoded, c.text);
        EXPECT_EQ(contents.values.at("name").bytes.has_value(), c.valid);
    }
}

TEST_F(SettingsFileTest, SettingValuesKeepsEveryOtherStoredValue)
{
    fs::create_directories(m_folder);
    WriteFile(m_folder + "settings", "key U29mdHdhcmVcdmVsbW9vclxub24=\n"
                                     "value YQ== QUJD\n"
                                     "value Yg== not*base64\n"
                                     "value Yw== QUJD\n");
    std::string error;
    // One name is already stored and one is new, so the save has to replace, add and carry over in
    // a single pass.
    ASSERT_TRUE(GameFile().SetValues({{"c", "new"}, {"d", "added"}}, error)) << error;

    const SettingsFileContents contents = GameFile().Read();
    ASSERT_EQ(contents.values.size(), 4u);
    EXPECT_EQ(contents.values.at("a").bytes, "ABC");
    // Survives only because stored text is written back as it was; encoding it again from its
    // bytes is impossible, as it has none.
    EXPECT_EQ(contents.values.at("b").encoded, "not*base64");
    EXPECT_EQ(contents.values.at("c").bytes, "new");
    EXPECT_EQ(contents.values.at("d").bytes, "added");
}

TEST_F(SettingsFileTest, FileOfAnotherKeyIsNeitherReadNorReplaced)
{
    fs::create_directories(m_folder);
    // Well formed in both lines; only the key differs, so nothing but the key can be the reason
    // for refusing it.
    const std::string foreign = "key U29tZXRoaW5nIGVsc2U=\nvalue YQ== QUJD\n";
    WriteFile(m_folder + "settings", foreign);

    const SettingsFileContents contents = GameFile().Read();
    EXPECT_FALSE(contents.belongsToKey);
    EXPECT_TRUE(contents.values.empty());
    // One message for the file as a whole, not one per value line.
    EXPECT_EQ(contents.problems.size(), 1u);

    std::string error;
    // Saving fails here instead of moving the file aside, since its content is intact and belongs
    // to someone else.
    EXPECT_FALSE(GameFile().SetValues({{"a", "x"}}, error));
    EXPECT_NE(error.find("another key"), std::string::npos);
    EXPECT_EQ(testsupport::ReadWholeFile(m_folder + "settings"), foreign);
}

TEST_F(SettingsFileTest, EachKeyHasItsOwnFile)
{
    std::string error;
    const SettingsFile test("Software\\velmoor\\settingstest\\", m_folder);
    ASSERT_TRUE(test.SetValues({{"a", "test"}}, error)) << error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "game"}}, error)) << error;

    // Both files share a folder, so it is the file name that keeps the two values called "a"
    // apart.
    EXPECT_EQ(fs::path(test.GetPath()).parent_path(), fs::path(GameFile().GetPath()).parent_path());
    EXPECT_EQ(test.Read().values.at("a").bytes, "test");
    EXPECT_EQ(GameFile().Read().values.at("a").bytes, "game");
}

TEST_F(SettingsFileTest, ReplacesTheFileWithoutLeavingATemporaryOne)
{
    std::string error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "1"}}, error)) << error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "2"}}, error)) << error;
    // The second save had an existing file to replace, and the only name left is the final one.
    EXPECT_EQ(FolderNames(m_folder), std::set<std::string>{"settings"});
    EXPECT_EQ(GameFile().Read().values.at("a").bytes, "2");
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldContent)
{
    std::string error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "old"}}, error)) << error;
    const std::string before = testsupport::ReadWholeFile(m_folder + "settings");

    // A file-size limit makes the write itself fail, for any user (root included).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // EFBIG instead and the save can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Lowers only the soft limit, so it can be raised again without privileges. The old text plus
    // 16 bytes would fit, but the 4096 new bytes need 5464 base64 characters.
    tight.rlim_cur = static_cast<rlim_t>(before.size() + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = GameFile().SetValues({{"a", std::string(4096, 'n')}}, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal are restored before the checks because both apply to the whole process,
    // including test output that goes to a file.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testsupport::ReadWholeFile(m_folder + "settings"), before);
    EXPECT_EQ(FolderNames(m_folder), std::set<std::string>{"settings"});
}

TEST_F(SettingsFileTest, ReadOnlyFolderKeepsTheOldContent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    std::string error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "old"}}, error)) << error;
    const std::string before = testsupport::ReadWholeFile(m_folder + "settings");
    // The folder can still be listed and entered, but no name can be created or renamed in it, so
    // a save fails before the old file is touched.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_FALSE(GameFile().SetValues({{"a", "new"}}, error));
    EXPECT_EQ(testsupport::ReadWholeFile(m_folder + "settings"), before);
    EXPECT_EQ(FolderNames(m_folder), std::set<std::string>{"settings"});
}

TEST_F(SettingsFileTest, UnreadableFileIsNotReplaced)
{
    // A folder where the file should be cannot be read as one, by anyone.
    fs::create_directories(m_folder + "settings");
    EXPECT_EQ(GameFile().Read().problems.size(), 1u);
    std::string error;
    // A folder in the file's place makes the save fail, whereas an unreadable or oversized file is
    // set aside and the save goes on.
    EXPECT_FALSE(GameFile().SetValues({{"a", "x"}}, error));
    EXPECT_TRUE(fs::is_directory(m_folder + "settings"));
}

TEST_F(SettingsFileTest, AFileFullOfDamagedLinesReportsAFewAndCountsTheRest)
{
    std::string text = "key " + std::string("U29mdHdhcmVcdmVsbW9vclxub24=") + "\n";
    for (int i = 0; i < 1000; ++i)
        text += "garbage line\n";
    const SettingsFileContents contents = SettingsFile::Parse(text, SettingsFile::kGameKeyPath);
    ASSERT_EQ(contents.problems.size(), SettingsFile::kMaxReportedLines + 1);
    EXPECT_EQ(contents.problems[0], "line 2 is not a settings line and was skipped");
    EXPECT_EQ(contents.problems.back(), "980 more lines that are not settings lines were skipped");

    // At the limit nothing is left out, and nothing is said about it.
    std::string atLimit;
    for (std::size_t i = 0; i < SettingsFile::kMaxReportedLines; ++i)
        atLimit += "garbage line\n";
    // With exactly as many damaged lines as are reported singly, a closing message about zero more
    // would be wrong.
    EXPECT_EQ(SettingsFile::Parse(atLimit, SettingsFile::kGameKeyPath).problems.size(),
              SettingsFile::kMaxReportedLines);
}

TEST_F(SettingsFileTest, StaleTemporaryFilesOfTheKeyAreRemovedAndNothingElse)
{
    std::string error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "1"}}, error)) << error;
    // File times are set back instead of waiting, so five minutes must stay beyond the age at
    // which a temporary file counts as stale.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct Entry
    {
        const char* name;
        bool old;
        bool stays;
    };
    // A file goes only if it is old and its name is "settings." plus six characters, with or
    // without "tmp" before them. "settings.tmp" has just three, "settings.Ab3xYz7" has seven, and
    // "settings-other" is a different file's stem.
    const Entry entries[] = {
        {"settings.tmpAb3xYz", true, false},   // left by a kill between write and rename
        {"settings.Ab3xYz", true, false},      // the same, from an earlier version of the game
        {"settings.Qw9rTy", false, true},      // a write that may be in progress
        {"settings.tmp", true, true},          // not a name our writes make
        {"settings.Ab3xYz7", true, true},      // neither
        {"settings-other.Ab3xYz", true, true}, // another file's own
    };
    for (const Entry& entry : entries) {
        WriteFile(m_folder + entry.name, "partial");
        if (entry.old)
            fs::last_write_time(m_folder + entry.name, old);
    }
    // Returns how many files were removed: the first two entries.
    EXPECT_EQ(GameFile().RemoveStaleTemporaryFiles(), 2);
    for (const Entry& entry : entries)
        EXPECT_EQ(fs::exists(m_folder + entry.name), entry.stays) << entry.name;
    EXPECT_EQ(GameFile().Read().values.at("a").bytes, "1");
}

// The flush of the new file comes while the settings file still holds its old text, and a failed
// flush replaces nothing and leaves no temporary file.
TEST_F(SettingsFileTest, TheNewFileIsFlushedBeforeItReplacesTheOldAndAFailedFlushReplacesNothing)
{
    std::string error;
    ASSERT_TRUE(GameFile().SetValues({{"a", "old"}}, error)) << error;
    std::string oldText = testsupport::ReadWholeFile(m_folder + "settings");
    std::vector<bool> flushSawOldText;
    int flushResult = 0;
    // The hook is asked at the steps of a save: 0 lets the step go on, an errno value makes it
    // fail. It captures local variables by reference, so it has to be removed before the test
    // returns.
    platform::SetDurableWriteFault([&](platform::DurableWriteStep step, const std::string&) {
        if (step != platform::DurableWriteStep::Sync)
            return 0;
        // Runs in the middle of the save. If the rename had already happened, the file would hold
        // the new text and false would be recorded.
        flushSawOldText.push_back(testsupport::ReadWholeFile(m_folder + "settings") == oldText);
        return flushResult;
    });

    EXPECT_TRUE(GameFile().SetValues({{"a", "new"}}, error)) << error;
    // A single entry: the save flushed once, and the old text was still in place then.
    EXPECT_EQ(flushSawOldText, std::vector<bool>{true});
    EXPECT_EQ(GameFile().Read().values.at("a").bytes, "new");

    // The hook compares with this variable by reference, so it must hold the text of the last
    // successful save before the next one starts.
    oldText = testsupport::ReadWholeFile(m_folder + "settings");
    flushSawOldText.clear();
    flushResult = EIO;
    EXPECT_FALSE(GameFile().SetValues({{"a", "lost"}}, error));
    // Removed before the checks, so the injected error cannot reach a later save.
    platform::SetDurableWriteFault(nullptr);
    EXPECT_EQ(flushSawOldText, std::vector<bool>{true});
    EXPECT_NE(error.find("cannot flush"), std::string::npos) << error;
    EXPECT_EQ(testsupport::ReadWholeFile(m_folder + "settings"), oldText);
    EXPECT_EQ(FolderNames(m_folder), std::set<std::string>{"settings"});
}

// A settings file that cannot be read, or is too large to be one, would fail every save: it is kept
// under another name and the new values are stored in a fresh file.
TEST_F(SettingsFileTest, AnOversizedOrUnreadableFileIsSetAsideAndTheValuesAreSaved)
{
    struct Case
    {
        const char* what;
        std::size_t size;
        fs::perms permissions;
    };
    // 17 << 20 is 17825792 bytes, more than a settings file may have. The second file is small and
    // fails only because nobody may read it.
    const Case cases[] = {
        {"oversized", std::size_t(17) << 20, fs::perms::owner_read | fs::perms::owner_write},
        {"unreadable", 64, fs::perms::none},
    };
    for (const Case& c : cases) {
        if (c.permissions == fs::perms::none && ::geteuid() == 0)
            continue; // the superuser reads any file
        // Clears the ".bad" files of the previous case, which would otherwise push this one on to
        // a later name.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const std::string old(c.size, 'x');
        WriteFile(m_folder + "settings", old);
        fs::permissions(m_folder + "settings", c.permissions);

        std::string error;
        std::string setAside;
        // The last argument receives the path the old file was moved to, so a caller can tell the
        // player where it went.
        ASSERT_TRUE(GameFile().SetValues({{"sfxvol", "35"}}, error, &setAside)) << c.what << ": " << error;
        EXPECT_EQ(setAside, m_folder + "settings.bad") << c.what;
        EXPECT_EQ(GameFile().Read().values.at("sfxvol").bytes, "35") << c.what;
        // The rename kept the file's permissions, so the unreadable one must be opened up before
        // its content can be compared.
        fs::permissions(m_folder + "settings.bad", fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(testsupport::ReadWholeFile(m_folder + "settings.bad"), old) << c.what << ": kept as it was";

        // A second damaged file does not overwrite the first one kept.
        WriteFile(m_folder + "settings", std::string(std::size_t(17) << 20, 'y'));
        // The replacement is oversized in both cases, so this save has to set a file aside again
        // and finds ".bad" in use.
        ASSERT_TRUE(GameFile().SetValues({{"sfxvol", "36"}}, error, &setAside)) << c.what << ": " << error;
        EXPECT_EQ(setAside, m_folder + "settings.bad2") << c.what;
        // Two saves over damaged files leave both of them and one current file, with no temporary
        // names beside them.
        EXPECT_EQ(FolderNames(m_folder), (std::set<std::string>{"settings", "settings.bad", "settings.bad2"}))
            << c.what;
    }
}
