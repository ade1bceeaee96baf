// The game control turns a failed save and a restored profile file into notices for the player's
// message box, each with the reason filled in.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/foundation/StateFactory.h"
#include "engine/host/SDLGameBase.h"
#include "game/app/NonoGameControl.h"
#include "game/app/SaveNotices.h"
#include "game/model/GameProgress.h"
#include "platform/DurableFile.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

// Runs the game control without a host on copied indexes and a private data home, so that saves
// can be made to fail without touching real ones.
class SaveNoticesTest : public ::testing::Test
{
protected:
    SaveNoticesTest() : m_oldFolder(std::filesystem::current_path())
    {
        std::filesystem::copy_file(std::string(PROFILES_FIXTURES) + "levels.xml", data.Path() + "levels.xml");
        std::filesystem::copy_file(std::string(GAME_DATA_SOURCE) + "raenge.xml", data.Path() + "raenge.xml");
        std::filesystem::current_path(data.Path());
    }
    ~SaveNoticesTest() override
    {
        // The write fault holds for the whole process. A failed ASSERT leaves a test before its
        // own reset, so it is cleared here too, or later tests would fail to save.
        platform::SetDurableWriteFault(nullptr);
        std::filesystem::current_path(m_oldFolder);
    }

    std::unique_ptr<TNonoGameControl> Start() { return std::make_unique<TNonoGameControl>(nullptr, nullptr); }

    testsupport::TempFolder data{"notice-data"};
    testsupport::TempFolder home{"notice-home"};
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", home.Path()};

private:
    std::filesystem::path m_oldFolder;
};

} // namespace

TEST_F(SaveNoticesTest, AFailedSaveBecomesOneNoticeWithItsReason)
{
    auto control = Start();
    control->GetProgress().AddProfile("Bob");
    // The fault is asked at each step of a write and answers with an error number, or 0 to let the
    // step pass. Here only the writing itself fails, as on a full disk.
    platform::SetDurableWriteFault([](platform::DurableWriteStep step, const std::string&) {
        return step == platform::DurableWriteStep::Write ? ENOSPC : 0;
    });
    EXPECT_FALSE(control->GetProgress().SaveProfiles());
    // A second failure in a row must not add a second notice, or the player would get a box for
    // every attempt.
    EXPECT_FALSE(control->GetProgress().SaveProfiles());
    ASSERT_EQ(control->GetPendingNotices().size(), 1u);
    EXPECT_EQ(control->GetPendingNotices()[0].title, "Progress not saved");
    EXPECT_EQ(control->GetPendingNotices()[0].message,
              "Your progress could not be saved. The disk is full. The game keeps it and tries again at the next "
              "save and when you quit.");
    // Cleared while the control still lives, so that the save at its end can succeed.
    platform::SetDurableWriteFault(nullptr);
}

TEST_F(SaveNoticesTest, EachReasonHasASentenceOfItsOwn)
{
    struct Case
    {
        int error;
        const char* reason;
    };
    // Several error numbers share a sentence: ENOSPC and EDQUOT both read as a full disk, EACCES
    // and EROFS as a folder that may not be written. Even 0, which names no error, still gets the
    // general sentence about the disk.
    const Case cases[] = {
        {ENOSPC, "The disk is full."},
        {EDQUOT, "The disk is full."},
        {EFBIG, "The file has reached the size limit set for it."},
        {EACCES, "The game may not write into its save folder."},
        {EROFS, "The game may not write into its save folder."},
        {EIO, "The disk reported an error."},
        {0, "The disk reported an error."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFailureReason(c.error), c.reason) << c.error;
        // The question at quit carries the same sentence, so both texts have to change together.
        EXPECT_NE(QuitWithUnsavedProgressQuestion(c.error).message.find(c.reason), std::string::npos) << c.error;
    }
    EXPECT_EQ(ProfilesRestoredNotice("/save/profilesv2.bad").message,
              "The file with the players' progress was damaged. It was kept as /save/profilesv2.bad and the last "
              "backup was loaded; progress since then may be missing.");
}

TEST_F(SaveNoticesTest, UnreadablePlayersAndSettingsAreToldWithTheirFiles)
{
    EXPECT_EQ(SaveFailureReason(EISDIR), "Something that is not the game's file stands in its place.");
    EXPECT_EQ(SaveFailureReason(ENOTDIR), SaveFailureReason(EISDIR));
    // Both files lie in one folder, so the message names the folder once and then puts each file
    // name on a line of its own.
    const TPlayerNotice lost = ProfilesUnreadableNotice({"/save/profilesv2.bad", "/save/profiles_backupv2.bad"});
    EXPECT_EQ(lost.title, "Saved players unreadable");
    EXPECT_EQ(lost.message, "The saved players and their backup cannot be read. The damaged files were kept in "
                            "/save/\nprofilesv2.bad\nprofiles_backupv2.bad\nA new player can start now.");
    EXPECT_EQ(ProfilesFromBackupNotice("/save/profilesv2").message,
              "The file with the players' progress, /save/profilesv2, cannot be read. The last backup was loaded; "
              "progress since then may be missing.");
    // The settings notice takes its reason from the same sentences as a failed save of the
    // progress.
    const TPlayerNotice settings = SettingsNotSavedNotice("/config/marrowdale/settings", EROFS);
    EXPECT_EQ(settings.title, "Settings not saved");
    EXPECT_EQ(settings.message, "The settings cannot be saved in /config/marrowdale/settings. The game may not write "
                                "into its save folder. Changes to them last until you quit.");
}

// Damaged players at start become one notice naming the kept files; the game asks for a new player.
TEST_F(SaveNoticesTest, PlayersThatCannotBeReadAtStartBecomeANotice)
{
    const std::string save = home.Path() + "marrowdale/";
    std::filesystem::create_directories(save);
    // Both the profiles and their backup have to be damaged: with a readable backup the players
    // would come from there and the notice would be another.
    WriteText(save + "profilesv2", "random bytes");
    WriteText(save + "profiles_backupv2", "more random bytes");
    auto control = Start();
    EXPECT_TRUE(control->GetProgress().GetProfiles().empty());
    ASSERT_EQ(control->GetPendingNotices().size(), 1u);
    EXPECT_EQ(control->GetPendingNotices()[0].title, "Saved players unreadable");
    const std::string& message = control->GetPendingNotices()[0].message;
    // The temporary folder's path may itself be shortened or broken, so the expected text is built
    // with ShownPath as well.
    EXPECT_NE(message.find(ShownPath(save) + "\nprofilesv2.bad\nprofiles_backupv2.bad\n"), std::string::npos)
        << message;
}

// The first save that fails may be the one at quit (nothing was saved during the run): it is found
// there, while the player can still be asked, not only when the game control goes.
TEST_F(SaveNoticesTest, TheFirstSaveThatFailsIsTheOneAtQuit)
{
    const std::string save = home.Path() + "marrowdale/";
    // A folder under the profile file's name makes the save fail with EISDIR, without any write
    // fault being set.
    std::filesystem::create_directories(save + "profilesv2");
    auto control = Start();
    // The start alone must not have failed a save yet; otherwise the checks below would not show
    // that RequestQuit makes the attempt.
    ASSERT_FALSE(control->GetProgress().HasUnsavedProgress());
    control->RequestQuit();
    EXPECT_TRUE(control->GetProgress().HasUnsavedProgress());
    EXPECT_EQ(control->GetProgress().GetUnsavedErrorNumber(), EISDIR);
    ASSERT_FALSE(control->GetPendingNotices().empty());
    // Earlier notices may already be waiting, so only the newest is compared.
    EXPECT_EQ(control->GetPendingNotices().back().title, "Progress not saved");
}

// In a box a path reads from the home folder on, and a long one breaks after a "/" to stay inside.
TEST_F(SaveNoticesTest, APathIsShownFromTheHomeFolderAndBrokenWhereItIsLong)
{
    struct Case
    {
        const char* path;
        const char* home;
        const char* shown;
    };
    // The home folder is replaced only where a whole folder name ends: "/home/aylanna/x" begins
    // with "/home/ayla" but is not inside it. A home of "/" shortens nothing. The 29 characters of
    // "~/.config/marrowdale/settings" stay on one line, while the 47 of the backup's path break
    // after the 26 that end in "marrowdale/". A single folder name too long for a line is not cut
    // but gets a line of its own.
    const Case cases[] = {
        {"/home/ayla/.config/marrowdale/settings", "/home/ayla", "~/.config/marrowdale/settings"},
        {"/home/ayla/.config/marrowdale/settings", "/home/ayla/", "~/.config/marrowdale/settings"},
        {"/home/aylanna/x", "/home/ayla", "/home/aylanna/x"},
        {"/srv/x", "/", "/srv/x"},
        {"/home/ayla/.local/share/marrowdale/profiles_backupv2.bad", "/home/ayla",
         "~/.local/share/marrowdale/\nprofiles_backupv2.bad"},
        {"/a-rather-long-folder-name/another-long-folder/third/file", "",
         "/a-rather-long-folder-name/\nanother-long-folder/third/file"},
        {"/one-single-folder-name-longer-than-any-line-of-a-box/f", "",
         "/\none-single-folder-name-longer-than-any-line-of-a-box/\nf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownPath(c.path, c.home), c.shown) << c.path;
}

// A file where the folder of the shared copy belongs is kept aside under its name + ".bad" and the folder
// made, ready for a shared copy; the player's own files are read and saved as ever.
TEST_F(SaveNoticesTest, AFileWhereTheSharedFolderBelongsStopsNothing)
{
    const std::string save = home.Path() + "marrowdale/";
    std::filesystem::create_directories(save);
    // A plain file now stands where the start needs a folder.
    WriteText(save + "common", "a file where the folder belongs");
    {
        // This control meets the file in the folder's place, and must still add a player and save.
        // The scope ends it before the second start.
        auto control = Start();
        control->GetProgress().AddProfile("Bob");
        EXPECT_TRUE(control->GetProgress().SaveProfiles());
    }
    auto control = Start();
    // Bob can only come from the file the first control saved, which shows that the obstacle
    // harmed neither writing nor reading.
    EXPECT_EQ(control->GetProgress().GetPlayerName(), "Bob");
    EXPECT_EQ(ReadWholeFile(save + "common.bad"), "a file where the folder belongs");
    EXPECT_TRUE(std::filesystem::is_directory(save + "common"));
}
