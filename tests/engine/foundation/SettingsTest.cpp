/*
 * Exercises the settings store against real files in a temporary folder made for each test, to
 * which XDG_CONFIG_HOME is redirected. A store picks up what an earlier one left, answers for
 * registered names and writes its file when saved or destroyed, so inner scopes and StoreEarlier
 * play the part of a previous run. Values lie in the file enciphered and in Base64, which needs
 * the cipher the fixture creates first. Damaged entries give the default plus a warning that waits
 * until a main log exists.
 */
#include "engine/foundation/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "tests/support/ReadWholeFile.h"

namespace fs = std::filesystem;

namespace {
// The store maps this registry-style key to a file below the configuration folder; GameFilePath
// spells out the same place and must stay in step with it.
const char* const kGameKey = "Software\\velmoor\\non";

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// can be read back as soon as this returns.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Moves on by one character after a hit, so overlapping matches count as well: "aa" is found twice
// in "aaa".
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

int g_fatalCalls = 0;
// Returns normally, so the code that called it goes on to throw the exception that FatalText
// catches.
void RecordFatal(const std::string&)
{
    ++g_fatalCalls;
}

// The program's cipher and a private configuration folder, as the game base provides them.
class SettingsTest : public ::testing::Test
{
protected:
    // The environment has to point at the private folder before a test builds its first store, or
    // that store would work on the real settings of whoever runs the tests.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "marrowdale-settings-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in place, so afterwards
        // the pattern holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied because the pointer from getenv may go stale once setenv runs. The optional keeps
        // an unset variable apart from one set to an empty text.
        m_savedConfig = config != nullptr ? std::optional<std::string>(config) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        m_cipher = std::make_unique<TMSVCGlobalBlowFish>();
        // The fatal road must never start a crash report from a test.
        m_savedFatalHandler = GFX::GetFatalExceptionHandler();
        g_fatalCalls = 0;
        GFX::SetFatalExceptionHandler(&RecordFatal);
    }

    // Stores local to a test body are gone by now, so their closing save ran while the folder and
    // the redirected variable were still in place.
    void TearDown() override
    {
        GFX::SetFatalExceptionHandler(m_savedFatalHandler);
        m_cipher.reset();
        if (m_savedConfig)
            ::setenv("XDG_CONFIG_HOME", m_savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(m_root);
    }

    fs::path GameFilePath() const { return m_root / "config" / "marrowdale" / "settings"; }

    // Stores through a first store, as a previous run of the game would have.
    void StoreEarlier(const std::map<std::string, std::string>& values)
    {
        // Set refuses unregistered names, hence the Register before it. The values reach the disk
        // when this local store is destroyed at the end of the function.
        TMyRegistrySettings settings(kGameKey);
        for (const auto& [name, value] : values) {
            settings.Register(name, "unused default");
            settings.Set(name, value);
        }
    }

    // Replaces the stored text of one value in the file, as a hand edit would.
    void DamageStoredValue(const std::string& encodedName, const std::string& newText)
    {
        // A value is one line of the form "value name text" with the name in Base64, so callers
        // pass the name already encoded.
        std::istringstream lines(testsupport::ReadWholeFile(GameFilePath()));
        std::string edited;
        for (std::string line; std::getline(lines, line);) {
            const std::string prefix = "value " + encodedName + " ";
            // Searching backwards from position 0 can match just the start of the line. The blank
            // closing the prefix keeps a name from matching a longer one that begins alike.
            if (line.rfind(prefix, 0) == 0)
                line = prefix + newText;
            edited += line + "\n";
        }
        WriteFile(GameFilePath(), edited);
    }

    fs::path m_root;
    std::optional<std::string> m_savedConfig;
    // Stores reach the cipher through its singleton, so resetting this pointer shows how they
    // behave without one.
    std::unique_ptr<TMSVCGlobalBlowFish> m_cipher;
    GFX::FatalExceptionHandler m_savedFatalHandler = nullptr;
};

// If nothing is thrown the marker text is returned, so the caller's comparison fails and shows
// why. Exceptions of other types pass through to GoogleTest.
std::string FatalText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TFatalException& error) {
        return error.GetMessage();
    }
    return "(nothing thrown)";
}
} // namespace

TEST_F(SettingsTest, StoredValueWinsOverTheDefault)
{
    StoreEarlier({{"musicvol", "35"}});

    TMyRegistrySettings settings(kGameKey);
    settings.Register("musicvol", "100");
    settings.Register("sfxvol", "100");
    EXPECT_EQ(settings.Get("musicvol"), "35");
    EXPECT_EQ(settings.Get("sfxvol"), "100");
    // A name with no stored value is an ordinary first use, not damage, so it causes no warning.
    EXPECT_TRUE(settings.GetPendingWarnings().empty());
}

TEST_F(SettingsTest, RegisteringAgainKeepsTheValueSetSince)
{
    StoreEarlier({{"musicvol", "35"}});

    TMyRegistrySettings settings(kGameKey);
    settings.Register("musicvol", "100");
    settings.Register("Fullscreen", "1");
    settings.Set("musicvol", "70");
    settings.Set("Fullscreen", "0");
    // musicvol must fall back neither to the default 100 nor to the stored 35; Fullscreen covers
    // the same rule with nothing stored.
    settings.Register("musicvol", "100");
    settings.Register("Fullscreen", "1");
    EXPECT_EQ(settings.Get("musicvol"), "70");
    EXPECT_EQ(settings.Get("Fullscreen"), "0");
}

TEST_F(SettingsTest, ValuesAreWrittenOnlyWhenTheStoreEnds)
{
    {
        TMyRegistrySettings settings(kGameKey);
        settings.Register("total_seconds_played_ever", "0");
        settings.Set("total_seconds_played_ever", "12");
        // Set changes the value in memory alone; the file appears when the scope ends and the
        // destructor saves.
        EXPECT_FALSE(fs::exists(GameFilePath()));
    }
    EXPECT_TRUE(fs::exists(GameFilePath()));
    TMyRegistrySettings settings(kGameKey);
    settings.Register("total_seconds_played_ever", "0");
    EXPECT_EQ(settings.Get("total_seconds_played_ever"), "12");
}

TEST_F(SettingsTest, UnregisteredNamesRunTheFatalRoad)
{
    TMyRegistrySettings settings(kGameKey);
    settings.Register("known", "1");

    EXPECT_EQ(FatalText([&] { settings.Get("unknown"); }), "Settings read error: Invalid name unknown");
    EXPECT_EQ(FatalText([&] { settings.Set("unknown", "2"); }),
              "Settings write error - Trying to write to unitiliazed setting: unknown");
    EXPECT_EQ(g_fatalCalls, 2);

    // A refused name must leave the store usable, with its other values intact.
    EXPECT_EQ(settings.Get("known"), "1");
}

TEST_F(SettingsTest, LengthLimits)
{
    TMyRegistrySettings settings(kGameKey);
    // Get takes names of up to 255 characters and Set up to 32668, while Register accepts all four
    // lengths. Each limit is tried at its last good length and one above.
    const std::string name255(255, 'n');
    const std::string name256(256, 'n');
    const std::string name32668(32668, 'w');
    const std::string name32669(32669, 'w');
    for (const std::string* name : {&name255, &name256, &name32668, &name32669})
        settings.Register(*name, "d");

    EXPECT_EQ(settings.Get(name255), "d");
    EXPECT_EQ(FatalText([&] { settings.Get(name256); }),
              "Settings Read error: Registry key name is too long: " + name256);

    EXPECT_NO_THROW(settings.Set(name32668, "v"));
    EXPECT_EQ(FatalText([&] { settings.Set(name32669, "v"); }),
              "Settings Write error: Registry key name is too long: " + name32669);
    // The name is tested before the value.
    EXPECT_EQ(FatalText([&] { settings.Set(name32669, std::string(32569, 'v')); }),
              "Settings Write error: Registry key name is too long: " + name32669);

    const std::string value32568(32568, 'v');
    const std::string value32569(32569, 'v');
    EXPECT_NO_THROW(settings.Set(name255, value32568));
    EXPECT_EQ(settings.Get(name255), value32568);
    // An overlong value is reported by throwing a plain std::string, which FatalText would not
    // catch.
    try {
        settings.Set(name255, value32569);
        ADD_FAILURE() << "no exception";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "Settings Write error: Registry key value is too long: " + value32569);
    }
    // The length is checked before anything is stored, so the earlier value survives the refusal.
    EXPECT_EQ(settings.Get(name255), value32568);
}

TEST_F(SettingsTest, ValuesRoundTripByteExactlyAcrossRuns)
{
    std::string highBytes;
    for (int i = 0x80; i < 0x100; ++i)
        highBytes += static_cast<char>(i);
    // Chosen to strain a line-based file and a cipher with 8-byte blocks: an empty text, lengths
    // around a block boundary, line breaks, bytes above 127 and a name with blanks.
    const std::map<std::string, std::string> values = {
        {"empty", ""},
        {"seven", "1234567"},
        {"eight", "12345678"},
        {"high", highBytes},
        {"tempdatapath", "/home/spieler/.cache/Marrowdale temp/"},
        {"lines", "a\nb\r\nc"},
        {"longest", std::string(32568, '\xE9')},
        {"\xC4nderung mit Leerzeichen", "x"},
    };
    StoreEarlier(values);

    TMyRegistrySettings settings(kGameKey);
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        settings.Register(name, "default");
        EXPECT_EQ(settings.Get(name), value);
    }
    EXPECT_TRUE(settings.GetPendingWarnings().empty());

    // Each value is stored as its enciphered bytes: the text, its zero byte and filler to 8.
    const platform::SettingsFileContents stored = platform::SettingsFile(kGameKey).Read();
    struct Case
    {
        const char* name;
        size_t storedLength;
    };
    // The zero byte counts towards the length: 7 + 1 fills one block, 8 + 1 = 9 needs two, 128 + 1
    // = 129 rounds up to 136 and 32568 + 1 to 32576.
    const Case cases[] = {{"empty", 8}, {"seven", 8}, {"eight", 16}, {"high", 136}, {"longest", 32576}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stored.values.at(c.name).bytes.has_value());
        EXPECT_EQ(stored.values.at(c.name).bytes->size(), c.storedLength);
        EXPECT_EQ(m_cipher->DecryptBuffer(reinterpret_cast<const uint8_t*>(stored.values.at(c.name).bytes->data()),
                                          c.storedLength),
                  values.at(c.name));
    }
}

TEST_F(SettingsTest, StoredValuesNobodyRegisteredSurviveASave)
{
    StoreEarlier({{"leveleditor_levelsdir", "/levels/"}, {"musicvol", "35"}});
    {
        // This store never registers leveleditor_levelsdir, yet its save must carry the entry over
        // instead of dropping it.
        TMyRegistrySettings settings(kGameKey);
        settings.Register("musicvol", "100");
        settings.Set("musicvol", "60");
    }
    TMyRegistrySettings settings(kGameKey);
    settings.Register("leveleditor_levelsdir", "");
    settings.Register("musicvol", "100");
    EXPECT_EQ(settings.Get("leveleditor_levelsdir"), "/levels/");
    EXPECT_EQ(settings.Get("musicvol"), "60");
}

TEST_F(SettingsTest, DamagedStoredValueGivesTheDefaultAndOneWarning)
{
    // "c2Z4dm9s" is "sfxvol" in Base64.
    struct Case
    {
        const char* what;
        std::string storedText;
    };
    // The last text decodes to 43712 / 4 × 3 = 32784 bytes, a whole number of 8-byte blocks, so
    // its length is the one reason left to refuse it.
    const Case cases[] = {
        {"not Base64", "@@not*base64@@"},         {"broken Base64 group", "QUJDRA="},    {"empty", ""},
        {"not whole blocks", "QUJDREVGR0hJSktM"},                                        // 12 bytes
        {"shorter than a block", "QUJD"},         {"too long", std::string(43712, 'A')}, // 32784 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, because the previous round ended by saving 100 as a sound
        // value for sfxvol.
        StoreEarlier({{"musicvol", "35"}, {"sfxvol", "40"}});
        DamageStoredValue("c2Z4dm9s", c.storedText);

        {
            TMyRegistrySettings settings(kGameKey);
            settings.Register("musicvol", "100");
            settings.Register("sfxvol", "100");
            // Registering the name again must not report the same damage twice; the count of one
            // below depends on it.
            settings.Register("sfxvol", "100");
            EXPECT_EQ(settings.Get("sfxvol"), "100");
            EXPECT_EQ(settings.Get("musicvol"), "35");

            const std::vector<std::string> warnings = settings.GetPendingWarnings();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("\"sfxvol\""), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(GameFilePath().string()), std::string::npos) << warnings[0];
        }
        // The save replaced the damaged value with the one in use.
        TMyRegistrySettings settings(kGameKey);
        settings.Register("sfxvol", "0");
        EXPECT_EQ(settings.Get("sfxvol"), "100");
        EXPECT_TRUE(settings.GetPendingWarnings().empty());
    }
}

TEST_F(SettingsTest, DamagedFileLinesAreSkippedWithAWarning)
{
    StoreEarlier({{"musicvol", "35"}});
    // The bad line follows intact ones, so the test shows that it costs no neighbouring value.
    WriteFile(GameFilePath(), testsupport::ReadWholeFile(GameFilePath()) + "this line is not a setting\n");

    TMyRegistrySettings settings(kGameKey);
    settings.Register("musicvol", "100");
    settings.Register("sfxvol", "100");
    EXPECT_EQ(settings.Get("musicvol"), "35");
    ASSERT_EQ(settings.GetPendingWarnings().size(), 1u);
    EXPECT_NE(settings.GetPendingWarnings()[0].find("skipped"), std::string::npos);
}

TEST_F(SettingsTest, WarningsReachTheMainLogOnceItExists)
{
    StoreEarlier({{"sfxvol", "40"}});
    DamageStoredValue("c2Z4dm9s", "QUJD");

    TMyRegistrySettings settings(kGameKey);
    // The capture has to surround Register, since the damage is found and printed there.
    testing::internal::CaptureStderr();
    settings.Register("sfxvol", "100");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOccurrences(console, "\"sfxvol\""), 1u);

    settings.FlushPendingWarnings(); // no main log yet: the warning stays pending
    ASSERT_EQ(settings.GetPendingWarnings().size(), 1u);

    const std::string logFolder = (m_root / "log").string() + "/";
    fs::create_directories(logFolder);
    std::string logPath;
    {
        TMainLogFile log(logFolder);
        logPath = log.GetPath();
        settings.FlushPendingWarnings();
        EXPECT_TRUE(settings.GetPendingWarnings().empty());
        // With the queue already empty a second flush must write nothing; the count at the end of
        // the test would otherwise be two.
        settings.FlushPendingWarnings();
    }
    // Read after the scope has destroyed the log object, so that nothing is still being written to
    // the file.
    EXPECT_EQ(CountOccurrences(testsupport::ReadWholeFile(logPath), "\"sfxvol\""), 1u);
}

TEST_F(SettingsTest, WarningsGoStraightToAnExistingMainLog)
{
    StoreEarlier({{"sfxvol", "40"}});
    DamageStoredValue("c2Z4dm9s", "");
    const std::string logFolder = (m_root / "log").string() + "/";
    fs::create_directories(logFolder);
    std::string logPath;
    {
        TMainLogFile log(logFolder);
        logPath = log.GetPath();
        // Declared after the log and therefore destroyed before it, so the log is still there
        // during the closing save.
        TMyRegistrySettings settings(kGameKey);
        settings.Register("sfxvol", "100");
        EXPECT_TRUE(settings.GetPendingWarnings().empty());
    }
    EXPECT_EQ(CountOccurrences(testsupport::ReadWholeFile(logPath), "\"sfxvol\""), 1u);
}

TEST_F(SettingsTest, WithoutTheCipherNothingIsReadOrOverwritten)
{
    StoreEarlier({{"musicvol", "35"}});
    const std::string before = testsupport::ReadWholeFile(GameFilePath());
    // A store that cannot decipher the stored 35 hands out the default and warns. Its closing save
    // must then leave the file byte for byte as it was, or the default would replace the player's
    // value.
    m_cipher.reset();
    {
        TMyRegistrySettings settings(kGameKey);
        settings.Register("musicvol", "100");
        EXPECT_EQ(settings.Get("musicvol"), "100");
        EXPECT_EQ(settings.GetPendingWarnings().size(), 1u);
    }
    EXPECT_EQ(testsupport::ReadWholeFile(GameFilePath()), before);
}

TEST_F(SettingsTest, SelfTestStoresUnderItsOwnKey)
{
    EXPECT_NO_THROW(TMyRegistrySettings::RunSelfTest());
    EXPECT_FALSE(fs::exists(GameFilePath()));

    TMyRegistrySettings settings("Software\\velmoor\\settingstest\\");
    EXPECT_EQ(fs::path(settings.GetFilePath()).parent_path(), GameFilePath().parent_path());
    // Empty defaults make sure that the texts compared below come from the file the self test left
    // behind.
    settings.Register("Bar", "");
    settings.Register("Foo", "");
    settings.Register("Bogus", "");
    // The expected text is 59 × 11 = 649 characters long, so it spans many cipher blocks.
    std::string bar;
    for (int i = 0; i < 59; ++i)
        bar += "NewBarValue";
    EXPECT_EQ(settings.Get("Bar"), bar);
    EXPECT_EQ(settings.Get("Foo"), "NewFooValue");
    EXPECT_EQ(settings.Get("Bogus"), "DefaultBogusvalue");
}

TEST_F(SettingsTest, AStoredValueIsReadUpToItsLengthLimitAndRefusedOneBlockAbove)
{
    const TAbstractGlobalBlowFish* cipher = TAbstractGlobalBlowFish::GetSingleton();
    ASSERT_NE(cipher, nullptr);
    struct Case
    {
        std::size_t length;
        bool read;
    };
    // Steps of 8 keep the lengths on whole blocks, so the limit alone decides between reading and
    // refusing.
    const Case cases[] = {
        {TMyRegistrySettings::kMaxStoredLength - 8, true},
        {TMyRegistrySettings::kMaxStoredLength, true},
        {TMyRegistrySettings::kMaxStoredLength + 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The bytes are no real cipher text; whatever they decipher to is ignored, and just
        // acceptance and the problem text are checked.
        const platform::StoredSettingsValue stored{"", std::string(c.length, 'x')};
        std::string problem;
        const std::optional<std::string> text = TMyRegistrySettings::DecipherStoredValue(*cipher, stored, problem);
        EXPECT_EQ(text.has_value(), c.read);
        EXPECT_EQ(problem.empty(), c.read) << problem;
    }
}

// What stands in the settings' place (a folder for the file, a link to a device that never ends, a
// pipe nobody writes to, a file for the folder) is neither read nor replaced: registering gives the
// defaults at once, a save fails with the system's reason kept for the player, and the thing stays.
TEST_F(SettingsTest, WhatStandsInTheSettingsPlaceIsNeitherReadNorReplaced)
{
    const fs::path file = GameFilePath();
    const fs::path folder = file.parent_path();
    struct Case
    {
        const char* what;
        std::function<void()> make;
        // The path whose type must not change; in the last case that is the folder, not the
        // settings file.
        fs::path standing;
        // Any one of these errno values passes, as a file in the folder's place may be reported as
        // ENOTDIR or as EEXIST.
        std::vector<int> reasons;
    };
    const Case cases[] = {
        {"a folder for the file", [&] { fs::create_directories(file); }, file, {EISDIR}},
        {"a link to /dev/zero for the file",
         [&] {
             fs::create_directories(folder);
             fs::create_symlink("/dev/zero", file);
         },
         file,
         {EINVAL}},
        {"a pipe for the file",
         [&] {
             fs::create_directories(folder);
             // A failed assertion here leaves just the lambda; the test body carries on.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         file,
         {EINVAL}},
        {"a file for the folder",
         [&] {
             fs::create_directories(folder.parent_path());
             WriteFile(folder, "not a folder");
         },
         folder,
         {ENOTDIR, EEXIST}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous obstacle. remove_all deletes a symbolic link itself and does not
        // follow it, so /dev/zero is not touched.
        fs::remove_all(m_root / "config");
        c.make();
        // symlink_status looks at the link itself; following it would report the device and miss a
        // link that had been replaced.
        const fs::file_type before = fs::symlink_status(c.standing).type();
        {
            TMyRegistrySettings settings(kGameKey);
            settings.Register("sfxvol", "100");
            EXPECT_EQ(settings.Get("sfxvol"), "100");
            settings.Set("sfxvol", "35");
            // Called directly because a destructor has no way to return the failure.
            EXPECT_FALSE(settings.SaveAll());
            EXPECT_NE(std::find(c.reasons.begin(), c.reasons.end(), settings.GetLastSaveErrorNumber()), c.reasons.end())
                << std::strerror(settings.GetLastSaveErrorNumber());
        }
        // Checked once the store is gone, so the save attempt in its destructor is covered too.
        EXPECT_EQ(fs::symlink_status(c.standing).type(), before);
    }
}
