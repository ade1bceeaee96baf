/*
 * Starts the game control without a host and checks what a start sets up, what a run writes and
 * what the end leaves behind. The indexes come from the working folder, which the fixture points
 * at a temporary copy, and the saves go to a private data home. Several tests close the control in
 * an inner scope, because its end saves the profiles, and then start another or read the files.
 * The working folder, the registered services, the exception handler and the current game run
 * belong to the whole process, so tests put them back or check that a start resets them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StateFactory.h"
#include "engine/host/SDLGameBase.h"
#include "game/app/NonoGameControl.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/ProfileArchive.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"
#include "tests/support/RecordedMessageBoxes.h"

using namespace NoNo;
using namespace profilestest;

namespace {

// The game control without a game host: it reads its indexes from the working folder and keeps the
// profiles in a private data home.
class GameControlTest : public ::testing::Test
{
protected:
    // The old folder is remembered before the body changes the working folder. The body runs once
    // all members exist, so data is there to copy into.
    GameControlTest() : m_oldFolder(std::filesystem::current_path())
    {
        std::filesystem::copy_file(std::string(PROFILES_FIXTURES) + "levels.xml", data.Path() + "levels.xml");
        std::filesystem::copy_file(std::string(GAME_DATA_SOURCE) + "raenge.xml", data.Path() + "raenge.xml");
        std::filesystem::current_path(data.Path());
    }
    // Leaves the temporary folder before the members are destroyed, so the process does not stand
    // in data when its owner goes.
    ~GameControlTest() override { std::filesystem::current_path(m_oldFolder); }

    std::string SaveFolder() const { return home.Path() + "marrowdale/"; }
    std::unique_ptr<TNonoGameControl> Start() { return std::make_unique<TNonoGameControl>(nullptr, nullptr); }

    testsupport::TempFolder data{"control-data"};
    testsupport::TempFolder home{"control-home"};
    // Declared after home because it needs home's path; it is also destroyed first.
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", home.Path()};

private:
    std::filesystem::path m_oldFolder;
};

} // namespace

TEST_F(GameControlTest, AFirstStartHasNoPlayerLogAndSavesTheProfilesAtTheEnd)
{
    auto control = Start();
    EXPECT_EQ(GFX::TService<GFX::IGameControl>::Get(), control.get());
    EXPECT_EQ(GameProgress(), &control->GetProgress());
    EXPECT_EQ(control->GetTempleIndex().GetLevelCount(), 5);
    EXPECT_EQ(control->GetRankIndex().GetRankCount(), 30);
    EXPECT_FALSE(control->HasPlayerLog());
    // Without a current player there is no log to write to, and the call must simply do nothing
    // harmful.
    control->WritePlayerLog("nowhere");
    EXPECT_EQ(control->GetPlayerName(), "");
    EXPECT_EQ(control->GetProgress().GetHighScores().size(), 10u);
    // Ending the control writes the profiles and clears the global lookups, so the checks below
    // have to come after it.
    control.reset();
    EXPECT_EQ(GameProgress(), nullptr);
    EXPECT_EQ(TempleIndex(), nullptr);
    EXPECT_EQ(GFX::TService<GFX::IGameControl>::Get(), nullptr);
    const TProgressRecord saved = ProfileArchive::Read(ReadWholeFile(SaveFolder() + "profilesv2"));
    EXPECT_TRUE(saved.profiles.empty());
    EXPECT_EQ(saved.highScores.size(), 10u);
}

TEST_F(GameControlTest, TheCurrentPlayersLogIsNamedAfterASafeStemOfTheName)
{
    {
        // The inner scope ends the control before the log is read and lets the next start find the
        // saved player.
        auto control = Start();
        control->GetProgress().AddProfile("Ann/../x");
        EXPECT_TRUE(control->HasPlayerLog());
        control->WritePlayerLog("first line");
    }
    // Characters that could form a path are written as a percent sign and their hexadecimal code:
    // "/" becomes %2F and "." becomes %2E. So "Ann/../x" gives the stem "Ann%2F%2E%2E%2Fx",
    // followed by "levelslog.txt".
    const std::string logPath = SaveFolder() + "Ann%2F%2E%2E%2Fxlevelslog.txt";
    EXPECT_NE(ReadWholeFile(logPath).find("first line"), std::string::npos);
    {
        // The next start finds the current player and opens the log at once.
        auto control = Start();
        EXPECT_EQ(control->GetPlayerName(), "Ann/../x");
        EXPECT_TRUE(control->HasPlayerLog());
        // One best score for each of the five levels in the index.
        EXPECT_EQ(control->GetProgress().GetProfiles().at("Ann/../x").bestScores.size(), 5u);
        EXPECT_EQ(control->GetProgress().GetProfiles().at("Ann/../x").nextRankScore,
                  control->GetRankIndex().GetRank(0)->requiredPoints);
        control->GetProgress().GetProfiles().at("Ann/../x").currentLevel = 4;
        control->GetProgress().GetProfiles().at("Ann/../x").levelsSolved = 4;
        // AdvanceLevel reports skipped levels in the player's log, which is read once this scope
        // has closed.
        control->GetProgress().AdvanceLevel(4, control->GetProgress().GetProfiles().at("Ann/../x"));
    }
    EXPECT_NE(ReadWholeFile(logPath).find("Skipping 3 levels..."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "../x"));
}

TEST_F(GameControlTest, CursorsByNameAndTheEditorFlag)
{
    auto control = Start();
    EXPECT_EQ(control->GetMouseCursor(), TCursorType::Hand);
    control->SetMouseCursorByName("hammer");
    EXPECT_EQ(control->GetMouseCursor(), TCursorType::Hammer);
    // The control starts with the hand, so the first request for the hammer is a change from hand
    // to hammer and gets the animation.
    EXPECT_TRUE(control->GetCursorChoice().transition);
    EXPECT_EQ(control->GetCursorChoice().repeatMode, 1);
    control->SetMouseCursorByName("crosshair");
    // An unknown name leaves the cursor as it was.
    EXPECT_EQ(control->GetMouseCursor(), TCursorType::Hammer);
    // The hammer is already showing, so the same request now gives the still picture instead of
    // the animation.
    control->SetMouseCursorByName("hammer");
    EXPECT_FALSE(control->GetCursorChoice().transition);
    EXPECT_EQ(control->GetCursorChoice().resource, "hammer-enlarged.bmp");

    EXPECT_FALSE(control->IsEditorFlagSet());
    control->SetEditorFlag();
    EXPECT_TRUE(control->IsEditorFlagSet());
}

// A damaged index is damaged data, not a crash: one box names the file, and the start ends at the
// program's top with a failure code (TDamagedDataException) without reaching the crash road.
TEST_F(GameControlTest, ABrokenIndexStopsTheStartWithABoxNamingItAndLeavesNothingBehind)
{
    // Static, so the handler's lambda can set it without a capture. It is set back below because a
    // static keeps its value if the test is repeated in one process.
    static bool crashRoadTaken = false;
    crashRoadTaken = false;
    const GFX::FatalExceptionHandler previous = GFX::GetFatalExceptionHandler();
    GFX::SetFatalExceptionHandler([](const std::string&) { crashRoadTaken = true; });
    struct Case
    {
        const char* what;
        const char* file;
        // A std::string built with an explicit length, because the random bytes contain a zero
        // that would end a plain C string early.
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"a rank without its points", "raenge.xml", "<raenge><rang Titel-en='A' bildunterschrift-en='a'/></raenge>",
         "rang node has no verlangtepunkte"},
        {"no rank at all", "raenge.xml", "<raenge></raenge>", "it lists no rank"},
        {"random bytes", "raenge.xml", std::string("\x89\x13\xFF\x00<<\xC3", 7), "Could not load xml script"},
        {"cut short", "levels.xml", "<r><t><temple templename_en='A'/></t><l><level filen",
         "Could not load xml script"},
        {"no level list", "levels.xml", "<r><t><temple templename_en='A'/></t></r>", "levels.xml has no level list"},
        {"random bytes", "levels.xml", std::string("\x00\x01\x02\xFE", 4), "Could not load xml script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        const std::string path = data.Path() + c.file;
        std::ifstream in(path, std::ios::binary);
        // The intact text is kept and written back at the end of the round, so each case meets one
        // damaged file and not those of earlier cases.
        const std::string intact((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteText(path, c.text);
        // Made anew in each round, so the count of one box below belongs to this case alone.
        testsupport::TRecordedMessageBoxes boxes;
        std::string ended;
        try {
            // If nothing is thrown, ended stays empty and the check for the file name fails.
            // Another type of exception is not caught here and fails the test.
            Start();
        } catch (const TDamagedDataException& damaged) {
            ended = damaged.GetMessage();
        }
        EXPECT_NE(ended.find(c.file), std::string::npos) << ended;
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "Fatal Parse Exception");
        const std::string& box = boxes.Shown()[0].text;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        // Without a host the indexes are read from the working folder, by their names alone.
        EXPECT_NE(box.find(std::string("The game cannot go on without its file ") + c.file), std::string::npos) << box;
        // The constructor did not finish, so the global lookups must be empty again; otherwise
        // later code would reach objects that no longer exist.
        EXPECT_EQ(GFX::TService<GFX::IGameControl>::Get(), nullptr);
        EXPECT_EQ(TempleIndex(), nullptr);
        EXPECT_EQ(RankIndex(), nullptr);
        EXPECT_EQ(GameProgress(), nullptr);
        WriteText(path, intact);
    }
    GFX::SetFatalExceptionHandler(previous);
    EXPECT_FALSE(crashRoadTaken);
}

// A start forgets what an earlier game control's run left behind (a test process starts many).
TEST_F(GameControlTest, AStartBeginsAFreshRun)
{
    // The run's state is shared by the whole process. Each field is set to a value a fresh run
    // does not have, so a field the start forgot to reset shows up below.
    TGameRun& left = CurrentGameRun();
    left.editorPlayTest = true;
    left.firstMainMenuVisit = false;
    left.boardScales.board = 1.5f;
    left.statueNoseClicks = 3;
    left.gemChimes = 7;
    auto control = Start();
    const TGameRun& run = CurrentGameRun();
    EXPECT_FALSE(run.editorPlayTest);
    EXPECT_TRUE(run.firstMainMenuVisit);
    // In a fresh run the board scale is negative, so only its sign is checked against the 1.5 left
    // behind.
    EXPECT_LT(run.boardScales.board, 0.0f);
    EXPECT_EQ(run.statueNoseClicks, 0);
    EXPECT_EQ(run.gemChimes, 0u);
}

// The current player's log where something else stands: the game control starts all the same, the main log
// says once what was wrong, and the player's lines go to a new log or nowhere.
TEST_F(GameControlTest, APlayersLogThatCannotBeTakenOverNeverStopsTheStart)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* what;
        // Puts the obstacle at the log's path before the control starts.
        std::function<void(const std::string& path)> place;
        const char* warning;
        bool written;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, " is a folder; ", false},
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         " was a link to /dev/zero, not a file; it is kept as ", true},
    };
    {
        // This first control only creates and saves Ann, so that each start in the loop finds a
        // current player and tries to open her log.
        auto control = Start();
        control->GetProgress().AddProfile("Ann");
    }
    const std::string path = SaveFolder() + "Annlevelslog.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Clears the obstacle and the kept copy of the previous case. remove_all deletes a link
        // itself and not what it points to, so /dev/zero is left alone.
        fs::remove_all(path, ignored);
        fs::remove_all(path + ".bad", ignored);
        c.place(path);
        {
            // The main log is made first so that it is open when the control meets the obstacle.
            // It is destroyed after the control, and both are gone before the file is read.
            TMainLogFile mainLog(home.Path());
            auto control = Start();
            EXPECT_EQ(control->GetPlayerName(), "Ann");
            control->WritePlayerLog("a line of the player's");
        }
        const std::string mainLog = ReadWholeFile(home.Path() + "mainlog.txt");
        EXPECT_NE(mainLog.find("The log " + path + c.warning), std::string::npos) << mainLog;
        // is_regular_file follows links, and /dev/zero is a device, so a link still in place would
        // not count as a file. The link must have given way to a new log, while the folder stays
        // and the player's line is dropped.
        EXPECT_EQ(fs::is_regular_file(path), c.written);
        if (c.written) {
            EXPECT_NE(ReadWholeFile(path).find("a line of the player's"), std::string::npos);
        }
    }
}
