// A save that fails keeps the progress in memory and tells the player once per run of failures; a
// damaged profile file replaced by its backup is told once as well.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/model/GameProgress.h"
#include "game/model/ProfileArchive.h"
#include "platform/DurableFile.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

class TellingHost : public FakeHost
{
public:
    void TellProgressNotSaved(int errorNumber) override { notSaved.push_back(errorNumber); }
    void TellProfilesRestoredFromBackup(const std::string& keptAs) override { restored.push_back(keptAs); }
    void TellProfilesUnreadable(const std::vector<std::string>& keptAt) override { unreadable.push_back(keptAt); }

    std::vector<int> notSaved;
    std::vector<std::string> restored;
    std::vector<std::vector<std::string>> unreadable;
};

class UnsavedProgressTest : public ::testing::Test
{
protected:
    ~UnsavedProgressTest() override { platform::SetDurableWriteFault(nullptr); }

    std::unique_ptr<TGameProgress> Progress()
    {
        return std::make_unique<TGameProgress>(&host, TProfileStore(user.Path(), common.Path()));
    }
    static void FailWritesWith(int error)
    {
        platform::SetDurableWriteFault([error](platform::DurableWriteStep step, const std::string&) {
            return step == platform::DurableWriteStep::Write ? error : 0;
        });
    }

    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    CapturedMainLog log;
    TellingHost host;
};

} // namespace

// A full disk: the new player stays in memory, the player is told once with the reason, and the next
// save point writes everything once there is room again.
TEST_F(UnsavedProgressTest, AFailedSaveIsToldOnceAndTheProgressIsSavedLater)
{
    struct Case
    {
        const char* what;
        int error;
    };
    const Case cases[] = {{"full disk", ENOSPC}, {"file-size limit", EFBIG}, {"read-only folder", EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.notSaved.clear();
        auto progress = Progress();
        progress->AddProfile("Bob");
        FailWritesWith(c.error);
        EXPECT_FALSE(progress->SaveProfiles());
        EXPECT_FALSE(progress->SaveProfiles());
        EXPECT_TRUE(progress->HasUnsavedProgress());
        EXPECT_EQ(host.notSaved, std::vector<int>{c.error}) << "told once, with the reason";
        EXPECT_EQ(progress->GetUnsavedErrorNumber(), c.error);
        EXPECT_EQ(progress->GetPlayerName(), "Bob") << "the progress stays in memory";

        platform::SetDurableWriteFault(nullptr);
        EXPECT_TRUE(progress->SaveProfiles());
        EXPECT_FALSE(progress->HasUnsavedProgress());
        auto reloaded = Progress();
        reloaded->LoadProfiles();
        EXPECT_EQ(reloaded->GetProfiles().count("Bob"), 1u);

        // A new run of failures is told again.
        FailWritesWith(c.error);
        EXPECT_FALSE(progress->SaveProfiles());
        EXPECT_EQ(host.notSaved.size(), 2u);
        platform::SetDurableWriteFault(nullptr);
        reloaded->DeleteProfile("Bob");
        ASSERT_TRUE(reloaded->SaveProfiles());
    }
}

// The real system call, under a real file-size limit (no root needed): the save reports the failure
// with EFBIG and the program goes on.
TEST_F(UnsavedProgressTest, AFileSizeLimitIsToldAsASaveFailure)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        auto progress = Progress();
        progress->AddProfile("Bob");
        const struct rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = progress->SaveProfiles();
        ::_exit(!saved && host.notSaved == std::vector<int>{EFBIG} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(UnsavedProgressTest, ADamagedProfileFileReplacedByItsBackupIsToldOnce)
{
    {
        auto progress = Progress();
        progress->AddProfile("Ayla");
        ASSERT_TRUE(progress->SaveProfiles());
        ASSERT_TRUE(progress->SaveProfiles()); // the first file becomes the backup
    }
    WriteText(user.Path() + "profilesv2", "damaged");
    auto progress = Progress();
    progress->LoadProfiles();
    EXPECT_EQ(progress->GetPlayerName(), "Ayla");
    EXPECT_EQ(host.restored, std::vector<std::string>{user.Path() + "profilesv2.bad"});
    EXPECT_TRUE(host.notSaved.empty());

    auto again = Progress();
    again->LoadProfiles();
    EXPECT_EQ(host.restored.size(), 1u) << "nothing more to tell at the next start";
}

// Saved players none of whose files can be read: the player is told once, with where each file lies
// now (moved aside when damaged, in its place when it is no file or cannot be moved), and nothing is
// read from a device. Files that read, or no files at all, tell nothing of the kind.
TEST_F(UnsavedProgressTest, SavedPlayersThatCannotBeReadAreToldWithWhereTheirFilesLie)
{
    const std::string working = user.Path() + "profilesv2";
    const std::string backup = user.Path() + "profiles_backupv2";
    const auto damaged = [](const std::string& path) { WriteText(path, "damaged"); };
    const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
    const auto device = [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); };
    const auto none = [](const std::string&) {};
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> makeWorking;
        std::function<void(const std::string&)> makeBackup;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"both damaged", damaged, damaged, {working + ".bad", backup + ".bad"}},
        {"the working file damaged, no backup", damaged, none, {working + ".bad"}},
        {"a folder for the working file, the backup damaged", folder, damaged, {working, backup + ".bad"}},
        {"a device for the working file, no backup", device, none, {working}},
        {"a folder for the backup, no working file", none, folder, {backup}},
        {"no files at all", none, none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.unreadable.clear();
        c.makeWorking(working);
        c.makeBackup(backup);
        auto progress = Progress();
        EXPECT_FALSE(progress->LoadProfiles());
        EXPECT_TRUE(progress->GetProfiles().empty());
        if (c.told.empty())
            EXPECT_TRUE(host.unreadable.empty());
        else
            EXPECT_EQ(host.unreadable, std::vector<std::vector<std::string>>{c.told});
        EXPECT_TRUE(host.restored.empty());
        for (const std::string& path : c.told)
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << path << " is kept";
        std::filesystem::remove_all(user.Path());
        std::filesystem::create_directories(user.Path());
    }
}

// A folder where the working file belongs: the backup loads, and the player is told which file could
// not be read; the folder stays as it is.
TEST_F(UnsavedProgressTest, AWorkingFileThatIsAFolderGivesTheBackupAndIsTold)
{
    {
        auto progress = Progress();
        progress->AddProfile("Ayla");
        ASSERT_TRUE(progress->SaveProfiles());
        ASSERT_TRUE(progress->SaveProfiles());
    }
    const std::string working = user.Path() + "profilesv2";
    std::filesystem::remove(working);
    std::filesystem::create_directory(working);
    auto progress = Progress();
    EXPECT_FALSE(progress->LoadProfiles());
    EXPECT_EQ(progress->GetPlayerName(), "Ayla");
    EXPECT_EQ(host.restored, std::vector<std::string>{working});
    EXPECT_TRUE(std::filesystem::is_directory(working));
    EXPECT_FALSE(progress->SaveProfiles()) << "a folder is never replaced by a save";
    EXPECT_EQ(host.notSaved, std::vector<int>{EISDIR});
}
