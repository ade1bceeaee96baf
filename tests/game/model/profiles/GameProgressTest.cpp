/*
 * Checks the player progress kept by TGameProgress: profiles, level advances, level and high
 * scores, play time, and saving and loading. Tests change state through its methods or straight
 * through the profiles it hands out, then look at that state, at what the fake host recorded or at
 * the files in a temporary user folder. Play time is booked when the host emits its second signal,
 * so the clock and the host's input data must be set before that call. Parsing the archive from
 * disk tells written data from live data.
 */
#include <gtest/gtest.h>

#include "engine/foundation/DataFolders.h"
#include "game/model/GameProgress.h"
#include "game/model/ProfileArchive.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

const char* const kRanks = R"(<?xml version="1.0"?>
<raenge>
  <rang verlangtepunkte="1500" Titel-en="Porter" Titel-de="Träger" bildunterschrift-en="a" bildunterschrift-de="b"/>
  <rang verlangtepunkte="4000" Titel-en="Scout" Titel-de="Späher" bildunterschrift-en="c" bildunterschrift-de="d"/>
</raenge>
)";

// Gives each test a fresh progress object on temporary folders. The host is declared before
// progress, which is given its address: members are destroyed in reverse order, so the host and
// the folders outlive it.
class GameProgressTest : public ::testing::Test
{
protected:
    GameProgressTest()
    {
        // Both files must be in the data folder before the indexes are made, as their constructors
        // read them.
        std::filesystem::copy_file(std::string(PROFILES_FIXTURES) + "levels.xml", data.Path() + "levels.xml");
        WriteText(data.Path() + "raenge.xml", kRanks);
        temples = std::make_unique<TTempleIndex>(data.Path());
        ranks = std::make_unique<TRankIndex>(data.Path());
        progress = std::make_unique<TGameProgress>(&host, TProfileStore(user.Path(), common.Path()));
        SetClockMs(0);
    }

    std::string WorkingPath() const { return user.Path() + "profilesv2"; }

    testsupport::TempFolder data{"data"};
    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    std::unique_ptr<TTempleIndex> temples;
    std::unique_ptr<TRankIndex> ranks;
    FakeHost host;
    std::unique_ptr<TGameProgress> progress;
};

} // namespace

TEST_F(GameProgressTest, ANewProfileGetsTheDefaultsAndBecomesCurrent)
{
    progress->AddProfile("Mira");
    const TProfileState& profile = progress->GetProfiles().at("Mira");
    EXPECT_EQ(progress->GetPlayerName(), "Mira");
    EXPECT_EQ(profile.bestScores, std::vector<int32_t>(5, 0));
    EXPECT_EQ(profile.nextRankScore, 1500);
    EXPECT_EQ(profile.helpCounts, std::vector<int32_t>(100, 0));
    EXPECT_EQ(profile.rank, 1);
    EXPECT_EQ(profile.templeReached, -1);
    EXPECT_EQ(profile.suspendedLevel, -1);
    EXPECT_EQ(profile.lastFailedLevel, -1000);
    EXPECT_EQ(profile.reservedCounter, -1);
    EXPECT_EQ(profile.reservedFlag, 1);
    EXPECT_EQ(profile.levelProgress, TCurrentLevelProgress());
    EXPECT_EQ(host.logOpenings, 1);
    EXPECT_FALSE(std::filesystem::exists(WorkingPath())) << "adding does not save";

    // Level 9 is a mark: adding Mira a second time must make that profile current again without
    // resetting it.
    progress->GetProfiles().at("Mira").currentLevel = 9;
    progress->AddProfile("Bo");
    progress->AddProfile("Mira");
    EXPECT_EQ(progress->GetProfiles().at("Mira").currentLevel, 9);
    EXPECT_EQ(progress->GetPlayerName(), "Mira");
}

TEST_F(GameProgressTest, DeletingKeepsAValidCurrentName)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string current;
        std::string deleted;
        std::string expectCurrent;
    };
    // Removing the current profile passes the role to the first name left in byte order: after
    // Cleo goes, Bert stands before anna. A current name that is still present stays, an empty one
    // is replaced even when nothing was deleted, and with no profile left it becomes empty.
    const Case cases[] = {
        {{"Cleo", "anna", "Bert"}, "Cleo", "Cleo", "Bert"}, // byte order: capitals first
        {{"Cleo", "Bert"}, "Cleo", "Bert", "Cleo"},
        {{"Cleo"}, "Cleo", "Cleo", ""},
        {{"Cleo", "Bert"}, "", "Nobody", "Bert"},
        // Another player goes; the current one, not the first, stays.
        {{"Cleo", "anna", "Bert"}, "Cleo", "anna", "Cleo"},
        {{"Cleo", "anna", "Bert"}, "anna", "Bert", "anna"},
    };
    for (const Case& c : cases) {
        progress->GetProfiles().clear();
        for (const std::string& name : c.names)
            progress->AddProfile(name);
        // AddProfile makes the added name current, so the wanted one has to be set afterwards.
        progress->SetCurrentProfileName(c.current);
        progress->DeleteProfile(c.deleted);
        EXPECT_EQ(progress->GetCurrentProfileName(), c.expectCurrent) << c.deleted;
    }
}

TEST_F(GameProgressTest, AdvancingSkipsLevelsForPlayersWhoRarelyErrOrGuess)
{
    struct Case
    {
        int32_t solvedBefore, levelBefore, mistakes, guesses;
        int32_t expectLevel;
        const char* expectLog; // "" for none
    };
    // The skip comes on top of the normal step: from level 4 to 5, then 3 more gives 8. In the
    // rows starting at level 4 the solved count, including the level just finished, must reach
    // twice the mistakes. In those at level 25 it is measured against twice the guesses, and 99
    // mistakes do not matter. Level 6 is no skipping point, so it moves by one.
    const Case cases[] = {
        {4, 4, 0, 0, 8, "Skipping 3 levels..."},
        {11, 11, 0, 0, 15, "Skipping 3 levels..."},
        {15, 15, 0, 0, 18, "Skipping 2 levels..."},
        {4, 4, 3, 0, 5, ""},                         // 5 solved < 2 × 3 mistakes: no early skip
        {4, 4, 2, 0, 8, "Skipping 3 levels..."},     // 5 solved ≥ 2 × 2 mistakes
        {3, 4, 2, 0, 8, "Skipping 3 levels..."},     // 4 solved = 2 × 2 mistakes: still skips
        {3, 4, 3, 0, 5, ""},                         // 4 solved < 2 × 3
        {19, 25, 0, 10, 30, "Skipping 4 levels..."}, // 20 solved = 2 × 10 guesses
        {20, 25, 0, 0, 30, "Skipping 4 levels..."},
        {30, 33, 0, 0, 37, "Skipping 3 levels..."},
        {40, 43, 0, 0, 47, "Skipping 3 levels..."},
        {50, 54, 0, 0, 58, "Skipping 3 levels..."},
        {20, 25, 0, 11, 26, ""}, // 21 solved < 22: no later skip
        {20, 25, 99, 10, 30, "Skipping 4 levels..."},
        {6, 6, 0, 0, 7, ""},
    };
    for (const Case& c : cases) {
        progress->AddProfile("P");
        TProfileState& profile = progress->GetProfiles().at("P");
        profile.levelsSolved = c.solvedBefore;
        profile.currentLevel = c.levelBefore;
        profile.mistakeCounter = c.mistakes;
        profile.guessCounter = c.guesses;
        profile.suspendedLevel = 3;
        host.logLines.clear();
        progress->AdvanceLevel(c.levelBefore, profile);
        const int32_t expectLevel = c.expectLevel;
        const std::string expectLog = c.expectLog;
        SCOPED_TRACE(c.levelBefore);
        EXPECT_EQ(profile.currentLevel, expectLevel);
        EXPECT_EQ(profile.levelsSolved, c.solvedBefore + 1);
        EXPECT_EQ(profile.suspendedLevel, -1);
        EXPECT_EQ(host.logLines, expectLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{expectLog});
        EXPECT_TRUE(std::filesystem::exists(WorkingPath()));
        // The reference named profile points into this map and is dead from here on; the next pass
        // adds P anew with default values.
        progress->GetProfiles().clear();
    }
}

TEST_F(GameProgressTest, AReplayedLevelOnlyLeavesTheReplayList)
{
    progress->AddProfile("P");
    TProfileState& profile = progress->GetProfiles().at("P");
    // The 3 stands twice, and one replay takes out just its first entry. Being on the list is what
    // makes level 3 a replay, so the current level and the solved count stay as they were.
    profile.replayList = {3, 7, 3};
    profile.currentLevel = 10;
    profile.levelsSolved = 10;
    profile.suspendedLevel = 3;
    progress->AdvanceLevel(3, profile);
    EXPECT_EQ(profile.replayList, (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(profile.currentLevel, 10);
    EXPECT_EQ(profile.levelsSolved, 10);
    EXPECT_EQ(profile.suspendedLevel, -1);
    EXPECT_FALSE(std::filesystem::exists(WorkingPath())) << "the replay path does not save";
}

TEST_F(GameProgressTest, OnlyABetterLevelScoreIsKept)
{
    progress->AddProfile("P");
    struct Case
    {
        int32_t level, score;
        bool expectStored;
        int32_t expectEntry;
    };
    // The rows share one profile and build on each other: 50 has to be stored before 50 and 49 can
    // be refused. A score must beat the entry, and a new profile's entries are 0, so 0 is not
    // stored. Level 9 lengthens the list from 5 to 10 entries; a negative level is refused.
    const Case cases[] = {{1, 0, false, 0},   {1, 50, true, 50}, {1, 50, false, 50},
                          {1, 49, false, 50}, {9, 7, true, 7},   {-1, 5, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(progress->StoreLevelScore(c.level, c.score), c.expectStored) << c.level << " " << c.score;
        // Cast to size_t, -1 would become a huge index, so the refused level has no entry to look
        // at.
        if (c.level >= 0) {
            EXPECT_EQ(progress->GetProfiles().at("P").bestScores[std::size_t(c.level)], c.expectEntry);
        }
    }
    EXPECT_EQ(progress->GetProfiles().at("P").bestScores.size(), 10u);
    EXPECT_TRUE(std::filesystem::exists(WorkingPath()));
}

TEST_F(GameProgressTest, TheBestScoreOfALevelNamesItsProfile)
{
    auto& profiles = progress->GetProfiles();
    profiles["Bea"].bestScores = {0, 30};
    profiles["Abe"].bestScores = {0, 30, 5};
    profiles["Cid"].bestScores = {0};
    struct Case
    {
        int32_t level;
        const char* name;
        int32_t score;
    };
    // On a tie the first name in order wins: Abe and Bea both have 30 on level 1, although Bea was
    // added first. A score of 0 still counts as an entry, while a level beyond all the lists gives
    // an empty name and -1.
    const Case cases[] = {{0, "Abe", 0}, {1, "Abe", 30}, {2, "Abe", 5}, {3, "", -1}};
    for (const Case& c : cases) {
        const THighScore best = progress->GetBestForLevel(c.level);
        EXPECT_EQ(best.name, c.name);
        EXPECT_EQ(best.score, c.score);
        EXPECT_EQ(best.stage, 0);
    }
}

TEST_F(GameProgressTest, HighScoresEnterBeforeTheFirstLowerRow)
{
    struct Case
    {
        int32_t score;
        int32_t expectPlace;
    };
    // Places count from 1, and 0 means the score did not get in. The lowest default row has 5000
    // points, so an equal 5000 stays out and 5001 takes place 10. Entering pushes the last row
    // off, which keeps the table at ten.
    const Case cases[] = {{5000, 0}, {4999, 0}, {5001, 10}, {500001, 1}, {300000, 3}, {-5, 0}};
    for (const Case& c : cases) {
        progress->ResetHighScores();
        const int32_t place = progress->InsertHighScore(THighScore("New", c.score, 2));
        EXPECT_EQ(place, c.expectPlace) << c.score;
        EXPECT_EQ(progress->GetHighScores().size(), 10u);
        if (place > 0) {
            EXPECT_EQ(progress->GetHighScore(uint32_t(place - 1)), THighScore("New", c.score, 2));
            EXPECT_NE(progress->GetHighScore(9).name, "Lantern Lu");
        }
    }
    EXPECT_EQ(progress->GetHighScore(10), THighScore());
    EXPECT_EQ(progress->GetHighScore(10).score, -1);
}

TEST_F(GameProgressTest, TheDefaultTableFollowsTheLanguage)
{
    // The table takes its names from the language current at the reset, so the language is
    // switched before each one.
    const std::string previous = GetLanguageCode();
    GFX::SetLanguageCode("de");
    progress->ResetHighScores();
    EXPECT_EQ(progress->GetHighScore(4), THighScore("Steinfinder", 30000, 4));
    EXPECT_EQ(progress->GetHighScore(6).name, "Lichtbringer");
    GFX::SetLanguageCode("en");
    progress->ResetHighScores();
    EXPECT_EQ(progress->GetHighScore(3), THighScore("V. Walker", 50000, 4));
    GFX::SetLanguageCode(previous);
}

// One tick a second; the player's input and the window's state change between ticks.
TEST_F(GameProgressTest, PlayTimeCountsOnlyActiveNotIdleSeconds)
{
    progress->AddProfile("P");
    struct Step
    {
        int64_t nowMs;
        bool active;
        int32_t lastInputMs;
        int32_t expectPlayTime;
    };
    // A tick moves the reference time even when it counts nothing. After the pause the tick at
    // 151000 therefore adds 151000 - 150000 = 1000, and the one at 153000 adds the second since
    // the inactive tick at 152000. The idle limit is exact: 92999 - 3000 = 89999 ms still counts,
    // 90000 does not.
    const Step steps[] = {
        {1000, true, 0, 0}, // the first tick counts nothing
        {2000, true, 0, 1000},
        {3500, true, 3000, 2500},   // ticks measure the time between them
        {92999, true, 3000, 91999}, // 89.999 s after the input: counts
        {93000, true, 3000, 91999}, // 90 s after: the player is away
        {150000, true, 3000, 91999},
        {151000, true, 150500, 92999},  // back: only the second since the last tick counts
        {152000, false, 151900, 92999}, // window inactive
        {153000, true, 152900, 93999},
    };
    for (const Step& step : steps) {
        SetClockMs(step.nowMs);
        host.active = step.active;
        host.lastInputMs = step.lastInputMs;
        host.EmitSecond();
        EXPECT_EQ(progress->GetProfiles().at("P").playTime, step.expectPlayTime) << step.nowMs;
    }
}

TEST_F(GameProgressTest, APauseCountsItsFirstNinetySecondsOnly)
{
    progress->AddProfile("P");
    for (int second = 0; second <= 200; ++second) {
        SetClockMs(int64_t(second) * 1000 + 500);
        host.EmitSecond();
    }
    // Input at 0; the first tick (0.5 s) starts the count, the ticks from 1.5 s to 89.5 s each add a
    // second, and nothing of the rest of the pause is counted.
    EXPECT_EQ(progress->GetProfiles().at("P").playTime, 89000);
    // The last tick came at 200500 and moved the reference although the player was away, so the
    // first tick after new input adds 201000 - 200500 = 500.
    SetClockMs(201000);
    host.lastInputMs = 200900;
    host.EmitSecond();
    EXPECT_EQ(progress->GetProfiles().at("P").playTime, 89500);
}

TEST_F(GameProgressTest, PlayTimeWithoutACurrentProfileCountsNothing)
{
    // Ticks without a profile are lost but still move the reference, so the tick at 3000 adds the
    // 1000 ms since the one at 2000.
    SetClockMs(1000);
    host.EmitSecond();
    SetClockMs(2000);
    host.EmitSecond();
    EXPECT_TRUE(progress->GetProfiles().empty());
    progress->AddProfile("P");
    SetClockMs(3000);
    host.EmitSecond();
    EXPECT_EQ(progress->GetProfiles().at("P").playTime, 1000);
}

TEST_F(GameProgressTest, ASuspendedLevelReachesTheDiskAtOnce)
{
    progress->AddProfile("P");
    TCurrentLevelProgress level;
    level.score = 4321;
    level.secondsLeft = 77;
    level.clean = 1;
    EXPECT_TRUE(progress->StoreSuspendedLevel(3, level));
    // Reading the file back through the archive, not the live record, shows that storing the level
    // also wrote it, with no save call in between.
    const TProgressRecord onDisk = ProfileArchive::Read(ReadWholeFile(WorkingPath()));
    EXPECT_EQ(onDisk.profiles.at("P").suspendedLevel, 3);
    EXPECT_EQ(onDisk.profiles.at("P").levelProgress, level);
}

TEST_F(GameProgressTest, AFailedLoadLeavesTheLiveDataUnchanged)
{
    progress->AddProfile("Live");
    // Forty characters of a valid archive make a file that is cut short, so the load has to fail.
    // The live record is copied before the load to compare with afterwards.
    WriteText(WorkingPath(), ProfileArchive::Write(progress->GetRecord()).substr(0, 40));
    const TProgressRecord before = progress->GetRecord();
    EXPECT_FALSE(progress->LoadProfiles());
    EXPECT_EQ(progress->GetProfiles(), before.profiles);
    EXPECT_EQ(progress->GetPlayerName(), "Live");
    EXPECT_EQ(progress->GetHighScores().size(), 10u);
}

TEST_F(GameProgressTest, AShortOrMissingTableIsFilledUpWithDefaultRows)
{
    TProgressRecord record;
    record.profiles["A"].helpCounts.assign(100, 0);
    record.currentProfileName = "A";
    record.highScores = {THighScore("A", 400000, 5), THighScore("B", 7, 1)};
    WriteText(WorkingPath(), ProfileArchive::Write(record));
    EXPECT_TRUE(progress->LoadProfiles());
    const auto& table = progress->GetHighScores();
    ASSERT_EQ(table.size(), 10u);
    // The rows of places 3 to 10 join the two rows the file had.
    EXPECT_EQ(table[0], THighScore("A", 400000, 5));
    // Place 3 of the default table, 100000, comes right after the 400000; its place 10, 5000, ends
    // up at index 8, and the 7 points from the file sink to the last row.
    EXPECT_EQ(table[1].score, 100000);
    EXPECT_EQ(table[8].score, 5000);
    EXPECT_EQ(table[9], THighScore("B", 7, 1));
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                               [](const THighScore& a, const THighScore& b) { return a.score > b.score; }));
    // A player's row can enter a table loaded from a file that had none.
    EXPECT_GT(progress->InsertHighScore(THighScore("C", 100, 1)), 0);
}

// The game's end saves again only what a quit's save has not written: the backup the quit made is
// not turned into a second copy of the same profiles.
TEST_F(GameProgressTest, TheEndsSaveWritesOnlyWhatChangedSinceTheLastSave)
{
    const std::string backup = user.Path() + "profiles_backupv2";
    progress->AddProfile("P");
    // The first save has no older file to set aside; the second one finds it and makes the backup.
    // With the backup then removed, its return is the sign that a save replaced an existing file.
    ASSERT_TRUE(progress->SaveProfiles());
    ASSERT_TRUE(progress->SaveProfiles());
    ASSERT_TRUE(std::filesystem::exists(backup));
    std::filesystem::remove(backup);

    EXPECT_TRUE(progress->SaveProfilesIfChanged());
    EXPECT_FALSE(std::filesystem::exists(backup)) << "nothing changed: nothing written";

    // Nothing in the record has changed here; the missing file alone causes the write.
    std::filesystem::remove(WorkingPath());
    EXPECT_TRUE(progress->SaveProfilesIfChanged());
    EXPECT_TRUE(std::filesystem::exists(WorkingPath())) << "a working file gone is written again";

    progress->AddProfile("Q");
    EXPECT_TRUE(progress->SaveProfilesIfChanged());
    EXPECT_TRUE(std::filesystem::exists(backup)) << "a change is saved, the old file backed up";
    EXPECT_EQ(ProfileArchive::Read(ReadWholeFile(WorkingPath())).profiles.count("Q"), 1u);
}
