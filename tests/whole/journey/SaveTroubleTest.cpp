// What stands wrong in the player's own files, met by the real game program as a player meets it: saved
// players that cannot be read and settings that cannot be saved are told in a box at start, before the
// game asks for a name, and a save that fails for the first time at quit asks the player before the game
// ends. Nothing of the player's is lost on the way.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/model/ProfileStore.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/whole/journey/GameUnderTest.h"
#include "tests/whole/journey/JourneyFolders.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using journey::TGameUnderTest;
using journey::TJourneyFailure;

constexpr auto kFirstScreenLimit = 90s;
constexpr auto kScreenLimit = 20s;
constexpr auto kControlLimit = 10s;
constexpr auto kExitLimit = 60s;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class SaveTroubleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const journeytest::TJourneyFolders folders = journeytest::FreshJourneyFolders("md-savetrouble-");
        m_root = folders.root;
        m_output = folders.output;
    }

    void TearDown() override
    {
        m_game.reset();
        m_pictures.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A fresh home (the graphics cache of the language kept) with the game ready to start in it.
    void NewHome(const std::string& language)
    {
        m_game.reset();
        if (language != m_cacheLanguage) {
            m_pictures.reset();
            m_pictures =
                std::make_unique<testsupport::TSharedGraphicsCache>((m_root / "cache").string(), "journey-" + language);
            m_cacheLanguage = language;
        }
        for (const char* folder : {"data", "config", "runtime"})
            fs::remove_all(m_root / folder);
        m_game = std::make_unique<TGameUnderTest>(m_root, MARROWDALE_PROGRAM);
    }

    void Start(const std::string& language, const std::string& screenSize)
    {
        std::vector<std::string> arguments = {"--screen-size", screenSize};
        if (language != "en")
            arguments.insert(arguments.end(), {"--lang", language});
        m_game->Start(arguments);
    }

    // Clicks the box's OK until the box has gone and the screen below is entered again, as a player clicks
    // again on a box still opening (the screen below may have an OK of its own).
    void CloseBox()
    {
        for (int attempt = 1;; ++attempt) {
            m_game->ClickControl("mr_ok", kScreenLimit);
            if (!m_game->WaitForLine("State entered: ", 3s, false).empty())
                return;
            if (attempt == 4)
                throw TJourneyFailure("the box to close within four clicks");
        }
    }

    // The box of the notice with that title, seen, pictured and closed.
    void ExpectNotice(const std::string& title, const std::string& picture)
    {
        m_game->WaitForLine("Telling the player: " + title, kFirstScreenLimit);
        m_game->WaitForControl("mr_ok", kScreenLimit);
        // The box fades in before a player reads it.
        std::this_thread::sleep_for(700ms);
        m_game->Screenshot(picture);
        CloseBox();
    }

    void CreatePlayerAndQuit(const std::string& name)
    {
        m_game->WaitForControl("namefield", kScreenLimit);
        m_game->ClickControl("namefield", kControlLimit);
        m_game->Type(name);
        m_game->ClickControl("mr_ok", kControlLimit);
        m_game->WaitForControl("quest", kScreenLimit);
        m_game->ClickControl("quit", kControlLimit);
        const int code = m_game->WaitForExit(kExitLimit);
        if (code != 0)
            throw TJourneyFailure("the game to end with 0, it ended with " + std::to_string(code));
    }

    // Runs the body; a failure leaves a picture and the log in the output folder.
    void Journey(const std::string& what, const std::function<void()>& body)
    {
        m_game->SetOutputFolder(m_output / what);
        try {
            body();
        } catch (const std::exception& failure) {
            m_game->Screenshot("failure");
            std::error_code ignored;
            fs::copy_file(m_game->SaveFolder() / "mainlog.txt", m_output / what / "mainlog.txt",
                          fs::copy_options::overwrite_existing, ignored);
            ADD_FAILURE() << what << ": " << failure.what();
        }
    }

    fs::path ConfigFolder() const { return m_root / "config" / "marrowdale"; }

    fs::path m_root;
    fs::path m_output;
    std::unique_ptr<TGameUnderTest> m_game;
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_pictures;
    std::string m_cacheLanguage;
};

} // namespace

// Random bytes over the profiles and their backup: the files are kept aside, and the player is told so,
// with where they are, before the game asks for a name.
TEST_F(SaveTroubleTest, SavedPlayersThatCannotBeReadAreToldBeforeTheGameAsksForAName)
{
    struct Case
    {
        const char* language;
        const char* screenSize;
        const char* title;
    };
    const Case cases[] = {{"en", "1024x768", "Saved players unreadable"},
                          {"en", "640x480", "Saved players unreadable"},
                          {"de", "640x480", "Gespeicherte Spieler unlesbar"},
                          {"de", "1024x768", "Gespeicherte Spieler unlesbar"}};
    for (const Case& c : cases) {
        NewHome(c.language);
        const fs::path save = m_game->SaveFolder();
        const std::string working(300, '\x5a');
        const std::string backup(200, '\xa5');
        WriteAll(save / "profilesv2", working);
        WriteAll(save / "profiles_backupv2", backup);
        Journey(std::string("players-") + c.language + "-" + c.screenSize, [&] {
            Start(c.language, c.screenSize);
            ExpectNotice(c.title, "saved-players-unreadable");
            CreatePlayerAndQuit("Newcomer");
        });
        EXPECT_EQ(ReadAll(save / "profilesv2.bad"), working) << c.language;
        EXPECT_EQ(ReadAll(save / "profiles_backupv2.bad"), backup) << c.language;
    }
}

// The settings file a folder or a link to a device, or the configuration folder a file: the start is
// neither stopped nor held up, the player is told once that the settings cannot be saved, and what stands
// there stays.
TEST_F(SaveTroubleTest, SettingsThatCannotBeSavedAreToldOnceAtStart)
{
    struct Case
    {
        const char* what;
        const char* language;
        const char* screenSize;
        const char* title;
        std::function<void(const fs::path& folder)> make;
        std::function<bool(const fs::path& folder)> stays;
    };
    const Case cases[] = {
        {"settings-folder", "en", "640x480", "Settings not saved",
         [](const fs::path& folder) { fs::create_directories(folder / "settings"); },
         [](const fs::path& folder) { return fs::is_directory(fs::symlink_status(folder / "settings")); }},
        {"settings-devzero", "de", "1024x768", "Einstellungen nicht gespeichert",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             fs::create_symlink("/dev/zero", folder / "settings");
         },
         [](const fs::path& folder) { return fs::is_symlink(folder / "settings"); }},
        {"settings-pipe", "de", "640x480", "Einstellungen nicht gespeichert",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             ::mkfifo((folder / "settings").c_str(), 0600);
         },
         [](const fs::path& folder) { return fs::is_fifo(fs::symlink_status(folder / "settings")); }},
        {"config-folder-a-file", "en", "1024x768", "Settings not saved",
         [](const fs::path& folder) {
             fs::create_directories(folder.parent_path());
             WriteAll(folder, "a file where the folder belongs");
         },
         [](const fs::path& folder) { return fs::is_regular_file(fs::symlink_status(folder)); }},
    };
    for (const Case& c : cases) {
        NewHome(c.language);
        c.make(ConfigFolder());
        Journey(c.what, [&] {
            Start(c.language, c.screenSize);
            ExpectNotice(c.title, "settings-not-saved");
            CreatePlayerAndQuit("Newcomer");
            if (m_game->Log().find("Telling the player: " + std::string(c.title)) !=
                m_game->Log().rfind("Telling the player: " + std::string(c.title)))
                throw TJourneyFailure("the settings told once");
        });
        EXPECT_TRUE(c.stays(ConfigFolder())) << c.what;
    }
}

// A folder where the profiles belong: the backup loads and the player is told; nothing is saved during
// the run, so the first save that fails is the one at quit, and it asks before the game ends. "Try again"
// keeps asking while the save fails; "Quit anyway" ends the game, and the backup is still there.
TEST_F(SaveTroubleTest, ASaveThatFailsFirstAtQuitAsksBeforeTheGameEnds)
{
    struct Case
    {
        const char* language;
        const char* screenSize;
        // The start of the title, in the language.
        const char* restoredTitle;
    };
    const Case cases[] = {{"en", "640x480", "Profiles restored"}, {"de", "1024x768", "Spielst"}};
    for (const Case& c : cases) {
        NewHome(c.language);
        const fs::path save = m_game->SaveFolder();
        NoNo::TProgressRecord record;
        record.profiles["Ayla"] = NoNo::TProfileState();
        record.currentProfileName = "Ayla";
        NoNo::TProfileStore store(save.string() + "/", "");
        ASSERT_TRUE(store.Save(record));
        fs::rename(save / "profilesv2", save / "profiles_backupv2");
        fs::create_directory(save / "profilesv2");
        const std::string backup = ReadAll(save / "profiles_backupv2");
        Journey(std::string("quit-question-") + c.language + "-" + c.screenSize, [&] {
            Start(c.language, c.screenSize);
            ExpectNotice(c.restoredTitle, "profiles-from-backup");
            m_game->WaitForControl("quest", kScreenLimit);
            m_game->ClickControl("quit", kControlLimit);
            m_game->WaitForLine("Quit requested with unsaved progress; asking the player", kScreenLimit);
            m_game->WaitForControl("mr_choice2", kScreenLimit);
            std::this_thread::sleep_for(700ms);
            m_game->Screenshot("quit-without-saving");
            m_game->ClickControl("mr_choice1", kControlLimit);
            m_game->WaitForLine("Saving the profiles failed", kScreenLimit);
            m_game->WaitForControl("mr_choice2", kScreenLimit);
            if (!m_game->IsRunning())
                throw TJourneyFailure("the game to keep asking after \"Try again\" failed");
            m_game->ClickControl("mr_choice2", kControlLimit);
            const int code = m_game->WaitForExit(kExitLimit);
            if (code != 0)
                throw TJourneyFailure("the game to end with 0, it ended with " + std::to_string(code));
        });
        EXPECT_TRUE(fs::is_directory(save / "profilesv2")) << c.language;
        EXPECT_EQ(ReadAll(save / "profiles_backupv2"), backup) << c.language;
    }
}
