// A save that fails keeps the progress in memory and tells the player once per run of failures; a
// damaged profile file replaced by its backup is told once as well.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/model/GameProgress.h"
#include "game/model/ProfileArchive.h"
#include "platform/DurableFile.h"
#include "tests/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

class TellingHost : public FakeHost
{
public:
    void TellProgressNotSaved(int errorNumber) override { notSaved.push_back(errorNumber); }
    void TellProfilesRestoredFromBackup(const std::string& keptAs) override { restored.push_back(keptAs); }

    std::vector<int> notSaved;
    std::vector<std::string> restored;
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
