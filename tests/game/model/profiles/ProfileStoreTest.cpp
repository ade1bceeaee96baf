/*
 * Saves and loads profile records through the store in two temporary folders, one for the user and
 * one shared, and checks which file a load picks and what stays on disk afterwards. Some tests
 * write the files directly, bypassing the store, to set up damaged, older or newer copies. The
 * others go through Save and disturb it with an injected fault, a file size limit or a kill.
 * Numbered records then tell whether the files hold one complete save or a mixture. Most loads use
 * a fresh store, so what they find comes from the files alone.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "game/model/ProfileArchive.h"
#include "game/model/ProfileStore.h"
#include "platform/DurableFile.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;
namespace fs = std::filesystem;

namespace {

// A record that tells its generation: one profile per generation up to it, so a file holding parts
// of two saves would show.
TProgressRecord Generation(int generation)
{
    TProgressRecord record;
    // The number of profiles and the length of the score lists change with the generation, so
    // neighbouring saves differ in size as well as content. Generation 4 has five profiles with 44
    // scores each, generation 5 has one profile with 45.
    for (int i = 0; i <= generation % 5; ++i) {
        TProfileState& profile = record.profiles["Player " + std::to_string(i)];
        profile.AppendZeroTallies();
        profile.totalScore = generation;
        profile.bestScores.assign(std::size_t(40 + generation % 7), generation);
    }
    record.currentProfileName = "Player 0";
    record.highScores = DefaultHighScores("en");
    record.highScores[0].score = 600000 + generation;
    record.edition = "gen" + std::to_string(generation);
    return record;
}

// The generation a loaded record is, or -1 when it is not exactly one of them.
int GenerationOf(const TProgressRecord& record)
{
    const std::string prefix = "gen";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (record.edition.rfind(prefix, 0) != 0)
        return -1;
    const int generation = std::stoi(record.edition.substr(prefix.size()));
    // The edition gives only the number. Comparing the whole record with a rebuilt one is what
    // exposes a file whose other parts come from another save.
    return record == Generation(generation) ? generation : -1;
}

class ProfileStoreTest : public ::testing::Test
{
protected:
    // A test that stops early at a failed ASSERT skips its own reset, so the fault is cleared here
    // before the next test saves anything.
    ~ProfileStoreTest() override { platform::SetDurableWriteFault(nullptr); }

    // Each call builds a new store on the same folders, as a new start of the game would.
    TProfileStore Store() const { return TProfileStore(user.Path(), common.Path()); }
    std::string User(const std::string& name) const { return user.Path() + name; }
    std::string Common(const std::string& name) const { return common.Path() + name; }
    // Writes the archive straight to the path, so no backup is rotated and no shared copy is
    // refreshed on the way.
    void Put(const std::string& path, const TProgressRecord& record) const
    {
        WriteText(path, ProfileArchive::Write(record));
    }
    static void SetTime(const std::string& path, int secondsFromNow)
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
    }
    static TProgressRecord Named(const std::string& name)
    {
        TProgressRecord record;
        record.profiles[name].AppendZeroTallies();
        record.currentProfileName = name;
        return record;
    }

    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    // The text grows through the whole test. A test that repeats a load therefore searches only
    // from the length the log had before.
    CapturedMainLog log;
};

} // namespace

TEST_F(ProfileStoreTest, NoFilesLoadNothing)
{
    EXPECT_FALSE(Store().Load().has_value());
}

TEST_F(ProfileStoreTest, ANewerSharedCopyWinsAndAnEqualOneDoesNot)
{
    struct Case
    {
        bool userExists;
        int sharedSecondsLater; // the shared copy's time relative to the user's file
        const char* expectName;
        bool expectFoundLine;
    };
    // The time offset has no effect in the first row, because without a user's file there is
    // nothing to compare with.
    const Case cases[] = {
        {false, 0, "Shared", true}, {true, 5, "Shared", true}, {true, 0, "Mine", false}, {true, -5, "Mine", false}};
    for (const Case& c : cases) {
        // The previous round left a user's file behind, which would spoil the row that expects
        // none.
        fs::remove(User("profilesv2"));
        Put(Common("profilesv2"), Named("Shared"));
        if (c.userExists) {
            Put(User("profilesv2"), Named("Mine"));
            SetTime(User("profilesv2"), 0);
            // The time is based on the one read back from the user's file, not on the clock, so an
            // offset of 0 gives exactly equal times whatever precision the file system keeps.
            fs::last_write_time(Common("profilesv2"),
                                fs::last_write_time(User("profilesv2")) + std::chrono::seconds(c.sharedSecondsLater));
        }
        // Only the length is used, as the place where this round's messages begin.
        const std::string before = log.Text();
        const auto loaded = Store().Load();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(loaded->fromWorkingFile);
        EXPECT_EQ(loaded->record.currentProfileName, c.expectName);
        const bool found =
            log.Text().find("Found newer profile in common directory", before.size()) != std::string::npos;
        EXPECT_EQ(found, c.expectFoundLine);
        // Taken over with its own time, so the next start sees two equal copies.
        if (c.expectFoundLine) {
            EXPECT_EQ(fs::last_write_time(User("profilesv2")), fs::last_write_time(Common("profilesv2")));
            const std::string again = log.Text();
            // With equal times the shared copy no longer counts as newer, so this load must not
            // log the message again.
            Store().Load();
            EXPECT_EQ(log.Text().find("Found newer profile", again.size()), std::string::npos);
        }
    }
}

TEST_F(ProfileStoreTest, AnUnreadableSharedCopyNeverReplacesTheUsersFile)
{
    Put(User("profilesv2"), Named("Mine"));
    WriteText(Common("profilesv2"), "garbage");
    // A minute newer than now, so by time alone the shared copy would win. Only its unreadable
    // content speaks against it.
    SetTime(Common("profilesv2"), 60);
    const auto loaded = Store().Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->record.currentProfileName, "Mine");
}

TEST_F(ProfileStoreTest, ADamagedWorkingFileFallsBackToTheBackupWithItsHighScores)
{
    TProgressRecord backup = Named("Backup");
    // The table differs from the one in a Named record, so the comparison below also shows that
    // the high scores come from the backup.
    backup.highScores = {THighScore("Backup", 900000, 7)};
    Put(User("profiles_backupv2"), backup);
    const std::string good = ProfileArchive::Write(Named("Working"));
    // Half an archive starts with a valid header but ends too early, as a write cut short would
    // leave it.
    WriteText(User("profilesv2"), good.substr(0, good.size() / 2));

    const auto loaded = Store().Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->fromWorkingFile);
    EXPECT_EQ(loaded->record, backup);
    const std::string text = log.Text();
    EXPECT_NE(text.find("WARNING: Loading Profile failed! Trying to load backup profile."), std::string::npos);
    // The damaged file is kept aside, not lost; the backup stays.
    EXPECT_EQ(ReadWholeFile(User("profilesv2.bad")), good.substr(0, good.size() / 2));
    EXPECT_TRUE(fs::exists(User("profiles_backupv2")));
    // With the working file moved aside, the next start still finds the backup.
    const auto again = Store().Load();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->record, backup);

    // The next save writes a new working file and leaves the backup as it was.
    EXPECT_TRUE(Store().Save(Named("Next")));
    // The damaged file was moved aside by the load, so this save had no working file to rotate
    // over the good backup.
    EXPECT_EQ(ProfileArchive::Read(ReadWholeFile(User("profiles_backupv2"))), backup);
    EXPECT_EQ(Store().Load()->record, Named("Next"));
}

TEST_F(ProfileStoreTest, BothFilesDamagedLoadNothingAndKeepBothAside)
{
    WriteText(User("profilesv2"), "bad one");
    WriteText(User("profiles_backupv2"), "bad two");
    EXPECT_FALSE(Store().Load().has_value());
    EXPECT_NE(log.Text().find("WARNING: Loading backup profile failed!"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(User("profilesv2.bad")), "bad one");
    EXPECT_EQ(ReadWholeFile(User("profiles_backupv2.bad")), "bad two");
    // A second damaged file does not replace the first one kept aside.
    WriteText(User("profilesv2"), "bad three");
    // The name ending in .bad is taken by now, so the newly damaged file gets the ending .bad2.
    Store().Load();
    EXPECT_EQ(ReadWholeFile(User("profilesv2.bad")), "bad one");
    EXPECT_EQ(ReadWholeFile(User("profilesv2.bad2")), "bad three");
}

TEST_F(ProfileStoreTest, AFileThatCannotBeReadNowStaysWhereItIs)
{
    // A folder in a file's place: it opens, but reading it fails, as a read error on a disk that
    // comes back later would. Only a file that reads but is no profile is moved aside.
    struct Case
    {
        const char* unreadable;
        // Only null or not null counts here: any text makes the loop write a working file that is
        // no profile.
        const char* working;
        const char* backup;
        const char* legacyBackup;
        const char* expectLoaded; // "" for nothing
    };
    const Case cases[] = {
        {"profilesv2", nullptr, "Backup", nullptr, "Backup"},
        {"profiles_backupv2", "", nullptr, nullptr, ""},
        {"profiles", nullptr, nullptr, "Legacy backup", "Legacy backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unreadable);
        // Starting from an empty folder keeps the files of one row, and those it moved aside, from
        // deciding the next.
        fs::remove_all(user.Path());
        fs::create_directories(user.Path());
        fs::create_directories(User(c.unreadable));
        // A file inside shows later that the folder was neither emptied nor replaced by a new one.
        WriteText(User(c.unreadable) + "/inside", "kept");
        if (c.working != nullptr)
            WriteText(User("profilesv2"), "no profile");
        if (c.backup != nullptr)
            Put(User("profiles_backupv2"), Named(c.backup));
        if (c.legacyBackup != nullptr)
            Put(User("profiles_backup"), Named(c.legacyBackup));

        const auto loaded = Store().Load();
        EXPECT_EQ(loaded ? std::string(loaded->record.currentProfileName) : std::string(), c.expectLoaded);
        EXPECT_TRUE(fs::is_directory(User(c.unreadable)));
        EXPECT_EQ(ReadWholeFile(User(c.unreadable) + "/inside"), "kept");
        EXPECT_FALSE(fs::exists(User(std::string(c.unreadable) + ".bad")));
        // The whole log can be searched, since each row has another path in its message.
        EXPECT_NE(log.Text().find(User(c.unreadable) + ": the file cannot be read"), std::string::npos);
        if (c.working != nullptr) {
            EXPECT_EQ(ReadWholeFile(User("profilesv2.bad")), "no profile") << "a file that is no profile goes aside";
        }
    }
}

TEST_F(ProfileStoreTest, SavingRotatesOnlyAReadableWorkingFileIntoTheBackup)
{
    TProfileStore store = Store();
    EXPECT_TRUE(store.Save(Generation(1)));
    // The first save finds no working file, so there is nothing to rotate yet.
    EXPECT_FALSE(fs::exists(User("profiles_backupv2")));
    EXPECT_TRUE(store.Save(Generation(2)));
    EXPECT_EQ(GenerationOf(ProfileArchive::Read(ReadWholeFile(User("profiles_backupv2")))), 1);
    EXPECT_EQ(GenerationOf(ProfileArchive::Read(ReadWholeFile(User("profilesv2")))), 2);

    WriteText(User("profilesv2"), "damaged");
    EXPECT_TRUE(store.Save(Generation(3)));
    // Generation 2 was lost when the working file was overwritten, so the backup must still be
    // generation 1. Rotating without reading the file first would have put the damaged bytes over
    // it.
    EXPECT_EQ(GenerationOf(ProfileArchive::Read(ReadWholeFile(User("profiles_backupv2")))), 1);
    EXPECT_EQ(ReadWholeFile(User("profilesv2.bad")), "damaged");
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(user.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ProfileStoreTest, TheSharedCopyIsRefreshedOnlyWhereOneExists)
{
    EXPECT_TRUE(Store().Save(Generation(1)));
    EXPECT_FALSE(fs::exists(Common("profilesv2")));
    Put(Common("profilesv2"), Named("Old shared"));
    EXPECT_TRUE(Store().Save(Generation(2)));
    EXPECT_EQ(GenerationOf(ProfileArchive::Read(ReadWholeFile(Common("profilesv2")))), 2);
    // Equal times keep the next load from taking the shared copy for a newer one.
    EXPECT_EQ(fs::last_write_time(Common("profilesv2")), fs::last_write_time(User("profilesv2")));
}

TEST_F(ProfileStoreTest, OlderFilesAreReadAndKeptUntilANewFileReadsBack)
{
    Put(User("profiles"), Named("Legacy"));
    Put(User("profiles_backup"), Named("Legacy backup"));
    TProfileStore store = Store();
    auto loaded = store.Load();
    ASSERT_TRUE(loaded.has_value());
    // A file under the older name counts as a working file too, since no backup was needed.
    EXPECT_TRUE(loaded->fromWorkingFile);
    EXPECT_EQ(loaded->record.currentProfileName, "Legacy");
    EXPECT_TRUE(fs::exists(User("profiles")));

    // A save that fails keeps them.
    platform::SetDurableWriteFault([](platform::DurableWriteStep step, const std::string&) {
        // The hook is asked before a step goes on: an error number makes that step fail, 0 lets it
        // pass. Here only writing fails, as on a full disk.
        return step == platform::DurableWriteStep::Write ? ENOSPC : 0;
    });
    EXPECT_FALSE(store.Save(loaded->record));
    EXPECT_TRUE(fs::exists(User("profiles")));
    EXPECT_TRUE(fs::exists(User("profiles_backup")));
    platform::SetDurableWriteFault(nullptr);

    EXPECT_TRUE(store.Save(loaded->record));
    // The older files may go only now, when the record exists under the new name.
    EXPECT_FALSE(fs::exists(User("profiles")));
    EXPECT_FALSE(fs::exists(User("profiles_backup")));
    EXPECT_EQ(store.Load()->record.currentProfileName, "Legacy");
}

TEST_F(ProfileStoreTest, AnUnreadableOlderFileFallsBackToItsBackupAndIsKeptAside)
{
    WriteText(User("profiles"), "broken");
    Put(User("profiles_backup"), Named("Legacy backup"));
    const auto loaded = Store().Load();
    ASSERT_TRUE(loaded.has_value());
    // The record came from a backup, so the flag is false although the backup has an older name.
    EXPECT_FALSE(loaded->fromWorkingFile);
    EXPECT_EQ(loaded->record.currentProfileName, "Legacy backup");
    EXPECT_EQ(ReadWholeFile(User("profiles.bad")), "broken");
}

TEST_F(ProfileStoreTest, AFullDiskReportsTheFailureAndKeepsTheOldFile)
{
    TProfileStore store = Store();
    ASSERT_TRUE(store.Save(Generation(1)));
    const std::string old = ReadWholeFile(User("profilesv2"));
    platform::SetDurableWriteFault([](platform::DurableWriteStep step, const std::string&) {
        return step == platform::DurableWriteStep::Write ? ENOSPC : 0;
    });
    EXPECT_FALSE(store.Save(Generation(2)));
    // Comparing bytes, not records, shows that the failed save did not touch the working file at
    // all.
    EXPECT_EQ(ReadWholeFile(User("profilesv2")), old);
    EXPECT_NE(log.Text().find("No space left on device"), std::string::npos);
}

// The same with a real limit: the system refuses to let the file grow past a few hundred bytes.
TEST_F(ProfileStoreTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    TProfileStore store = Store();
    // Generation 0 is the smallest record, with one profile of 40 scores, so the five profiles of
    // generation 4 cannot fit within ten more bytes.
    ASSERT_TRUE(store.Save(Generation(0)));
    const std::string old = ReadWholeFile(User("profilesv2"));
    // The limit holds for a whole process, so it is set in a child and the test itself can still
    // write files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Going over the limit raises SIGXFSZ, which would end the child. Once it is ignored, the
    // write returns an error that Save can report.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The child's exit code is 0 when the save fails and 1 when it succeeds. It leaves through
        // _exit, which runs no destructors, so the temporary folders remain for the parent.
        const struct rlimit limit = {old.size() + 10, old.size() + 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(TProfileStore(user.Path(), common.Path()).Save(Generation(4)) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code to judge, so that is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report the failure";
    EXPECT_EQ(ReadWholeFile(User("profilesv2")), old);
    EXPECT_EQ(GenerationOf(Store().Load()->record), 0);
}

// Every step of every file operation of a save fails once, in turn: after each failed save the
// files load as the old or the new generation, never as nothing and never as a mix.
TEST_F(ProfileStoreTest, ASaveInterruptedAtAnyStepLeavesOldOrNewProfiles)
{
    Put(Common("profilesv2"), Generation(0));
    TProfileStore store = Store();
    ASSERT_TRUE(store.Save(Generation(1)));
    // After two saves the working file, the backup and the shared copy all exist, so the saves in
    // the loop have each of them to replace.
    ASSERT_TRUE(store.Save(Generation(2)));
    int generation = 2;
    int failAt = 0;
    for (;; ++failAt) {
        int stepCount = 0;
        bool failed = false;
        platform::SetDurableWriteFault([&](platform::DurableWriteStep, const std::string&) {
            // Steps count from 0 within each save. With failAt at 2 the first two steps pass and
            // the third fails, while later ones pass again, so any cleanup can run.
            if (stepCount++ == failAt) {
                failed = true;
                return EIO;
            }
            return 0;
        });
        const bool saved = store.Save(Generation(generation + 1));
        platform::SetDurableWriteFault(nullptr);
        // A save that reports failure does not move the number on, so the next round tries the
        // same generation again.
        if (saved)
            ++generation;
        const auto loaded = Store().Load();
        ASSERT_TRUE(loaded.has_value()) << "step " << failAt;
        const int found = GenerationOf(loaded->record);
        // The number is the last one reported as saved; it or the one before is accepted. After a
        // failed try at generation 3 that means 2 or 1, and a mixture gives -1 and is refused.
        EXPECT_TRUE(found == generation || found == generation - 1) << "step " << failAt << " found " << found;
        // When no step was hit, the save had fewer steps than failAt counts to, so each one has
        // had its turn.
        if (!failed)
            break;
    }
    // Ending at 14 or more means that at least the steps 0 to 13 have failed once each.
    EXPECT_GE(failAt, 14) << "backup, working file and shared copy each go through their steps";
}

// A child process saves in a loop and is killed at a random moment, a few hundred times; the files
// it leaves always load as one complete generation.
TEST_F(ProfileStoreTest, AKilledSaveNeverLosesTheProfiles)
{
    // With a shared copy in place, the child's saves refresh that file too, so a kill can also
    // land there.
    Put(Common("profilesv2"), Generation(0));
    ASSERT_TRUE(Store().Save(Generation(0)));
    // The fixed seed repeats the same pauses in each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(12345);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int kills = 0;
    int lastGeneration = 0;
    for (; kills < 300 && std::chrono::steady_clock::now() < deadline; ++kills) {
        // The child goes on after the newest generation found so far, so the numbers can only
        // rise.
        const int start = lastGeneration + 1;
        // The child sends one byte through this pipe after each save, which lets the parent wait
        // for a finished one.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            TProfileStore store(user.Path(), common.Path());
            // The loop has no end of its own. Only the kill stops the child, so it does not run
            // the destructors that belong to the parent's test.
            for (int generation = start;; ++generation) {
                store.Save(Generation(generation));
                const char done = 1;
                (void)!::write(saved[1], &done, 1);
            }
        }
        ::close(saved[1]);
        // On a slow disk a save can outlast every random pause; every tenth round waits for one
        // finished save first, so the loop is sure to move on through the generations.
        if (kills % 10 == 0) {
            char done = 0;
            // The parent has closed its own writing end, so if the child died early this would
            // return 0 and fail instead of waiting forever.
            ASSERT_EQ(::read(saved[0], &done, 1), 1);
        }
        // The pause lies between 500 and 25499 microseconds, so kills fall at different points of
        // a save.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 25000));
        ::kill(child, SIGKILL);
        ::close(saved[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child was still saving when it was killed and had not ended by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto loaded = Store().Load();
        ASSERT_TRUE(loaded.has_value()) << "after kill " << kills;
        const int found = GenerationOf(loaded->record);
        // Going back to an earlier generation would mean a finished save was lost. A mixture gives
        // -1 and fails here as well, because lastGeneration starts at 0.
        ASSERT_GE(found, lastGeneration) << "after kill " << kills;
        lastGeneration = found;
    }
    // The time limit may end the loop before 300 rounds, but fewer than 100 kills would prove too
    // little.
    EXPECT_GE(kills, 100);
    // If no save had ever finished, each load would find generation 0 and the checks above would
    // still pass.
    EXPECT_GT(lastGeneration, 0);
}
