// A growing-board run left in the middle and taken up again, played headless with a fixed random
// table: the grown board with the player's marks and the run's counters come back; a fresh start,
// another level's suspension or a damaged file give a newly generated board; a run (or a regular
// level) that has ended leaves nothing to come back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Randomizer.h"
#include "game/model/BoardField.h"
#include "game/play/states/GrowingBoardState.h"
#include "game/play/states/S40_GameMain.h"
#include "tests/game/play/rules/QuestLevelFixture.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;
using namespace playtest;

namespace {

constexpr int kClockTimer = 0;
const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

// What a board shows the player: per field what it holds and the mark it carries.
struct TBoardPicture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> rows;

    bool operator==(const TBoardPicture&) const = default;
};

TBoardPicture PictureOf(const TBoard& board)
{
    TBoardPicture picture{board.GetWidth(), board.GetHeight(), {}};
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const TBoardField& field = *board.GetField(x, y);
            row += field.IsGem() ? '#' : '.';
            row += char('1' + FieldMarkNumber(field.GetMark()));
        }
        picture.rows.push_back(row);
    }
    return picture;
}

class GrowingRunSuspendTest : public TQuestLevelFixture
{
protected:
    GrowingRunSuspendTest() : TQuestLevelFixture(kPicture, "growing.lv")
    {
        Profile().levelsSolved = 3;
        Profile().totalScore = 4321;
    }
    ~GrowingRunSuspendTest() override { main.reset(); }

    TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // The quest level in the game mode (0 plays it as a regular level), started as the player would.
    S41_Regular& Start(int32_t gameMode)
    {
        WriteLevel(gameMode);
        return Enter();
    }
    void WriteLevel(int32_t gameMode)
    {
        EXPECT_TRUE(testsupport::WriteLevelFile(levelFile, kPicture, testsupport::GrowingLevel(gameMode)));
    }
    // The level started again, as after a restart of the game.
    S41_Regular& Enter()
    {
        main.reset();
        main = testsupport::MakeQuestLevel(level);
        auto& state = dynamic_cast<S41_Regular&>(*main->GetPlaySubState());
        state.GetPlay().ResumeClock();
        return state;
    }
    static TGrowingBoardState& Growing(S41_Regular& state) { return dynamic_cast<TGrowingBoardState&>(state); }

    // Boards change under the clicks, so the board is placed anew before each one.
    static bool PlayOneField(S41_Regular& state, bool right = true)
    {
        PlaceBoard(state.GetBoard());
        state.GetPlay().SetGameOver(false);
        return PlayFirstOpenField(state.GetBoard(), state.GetPlay(), right);
    }
    static void SolveBoard(S41_Regular& state)
    {
        for (int32_t clicks = 0; clicks < 2000 && !state.GetBoard().IsSolved(); ++clicks)
            ASSERT_TRUE(PlayOneField(state));
        ASSERT_TRUE(state.GetBoard().IsSolved());
    }
    // Boards solved one after another, each followed by the next larger one.
    static void Grow(S41_Regular& state, int32_t boards)
    {
        for (int32_t board = 0; board < boards; ++board) {
            SolveBoard(state);
            state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        }
    }

    bool SuspendedFileExists() const { return std::filesystem::exists(progress->GetSuspendedGamePath()); }

    GFX::TRandomizer randomizer{20261216};
    testsupport::TempFolder logFolder{"mainlog"};
    std::shared_ptr<S40_GameMain> main;
};

// How the player leaves the run.
enum class TLeave
{
    ToMainMenu, // the game menu's way back to the main menu
    QuitByMenu, // the game menu's quit
    QuitWindow, // the program closed while the run is on
};

void Leave(S40_GameMain& main, S41_Regular& state, TLeave leave)
{
    bool resume = true;
    switch (leave) {
    case TLeave::ToMainMenu:
        state.OnGameMenuResult("mr_quit_mainmenu", resume);
        break;
    case TLeave::QuitByMenu:
        state.OnGameMenuResult("mr_quit", resume);
        break;
    case TLeave::QuitWindow:
        main.SaveSuspendedGame();
        break;
    }
}

} // namespace

TEST_F(GrowingRunSuspendTest, AGrownRunLeftInTheMiddleComesBackWithItsBoardMarksScoreAndClock)
{
    struct Case
    {
        int32_t gameMode;
        TLeave leave;
        int32_t boardsSolved;
        // Fields found on the grown board before leaving (0: left as soon as it came).
        int32_t fieldsFound;
        // The next board was made ahead before leaving: it is not stored with the run.
        bool nextMadeAhead;
    };
    const Case cases[] = {
        {2, TLeave::ToMainMenu, 2, 3, false}, {6, TLeave::ToMainMenu, 2, 3, true}, {2, TLeave::QuitByMenu, 1, 2, true},
        {6, TLeave::QuitByMenu, 1, 1, false}, {2, TLeave::QuitWindow, 3, 4, true}, {6, TLeave::QuitWindow, 2, 0, true},
        {2, TLeave::ToMainMenu, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.gameMode) + ", leave " + std::to_string(int(c.leave)) + ", boards " +
                     std::to_string(c.boardsSolved) + ", fields " + std::to_string(c.fieldsFound) +
                     (c.nextMadeAhead ? ", next made ahead" : ""));
        Profile().suspendedLevel = -1;
        S41_Regular& state = Start(c.gameMode);
        Grow(state, c.boardsSolved);
        for (int32_t found = 0; found < c.fieldsFound; ++found)
            ASSERT_TRUE(PlayOneField(state));
        for (int32_t second = 0; second < 7; ++second)
            state.GetPlay().OnSecond(true);
        if (c.nextMadeAhead)
            Growing(state).GetGrowingPlay().MakeNextBoardAhead();
        const TBoardPicture left = PictureOf(state.GetBoard());
        const TCurrentLevelProgress progressLeft = state.GetPlay().GetProgress();
        ASSERT_EQ(left.width, 6 + c.boardsSolved);
        ASSERT_GT(progressLeft.score, 0);
        ASSERT_EQ(progressLeft.secondsLeft, 300 - 7);

        Leave(*main, state, c.leave);
        EXPECT_EQ(Profile().suspendedLevel, 3);
        EXPECT_EQ(Profile().levelProgress, progressLeft);
        ASSERT_TRUE(SuspendedFileExists());

        S41_Regular& resumed = Enter();
        EXPECT_TRUE(main->WasResumed());
        EXPECT_EQ(resumed.GetBoard().GetGameMode(), c.gameMode);
        EXPECT_EQ(PictureOf(resumed.GetBoard()), left);
        EXPECT_EQ(resumed.GetPlay().GetProgress(), progressLeft);
        EXPECT_EQ(Growing(resumed).GetGrowingPlay().GetNextBoardAhead(), nullptr);
        EXPECT_FALSE(SuspendedFileExists()) << "a resumed run's file is used up";
        // The run goes on from there: the next board is one larger, the score carries on.
        Grow(resumed, 1);
        EXPECT_EQ(resumed.GetBoard().GetWidth(), left.width + 1);
        EXPECT_EQ(resumed.GetBoard().GetHeight(), left.height + 1);
        EXPECT_GT(resumed.GetPlay().GetProgress().score, progressLeft.score);
        EXPECT_EQ(Profile().totalScore, 4321);
        EXPECT_EQ(Profile().levelsSolved, 3);
    }
}

// Left in the moment between a solved board and the next one, the run comes back on the solved board
// and the first tick of the clock brings the next one.
TEST_F(GrowingRunSuspendTest, ARunLeftBetweenTwoBoardsGrowsOnTheFirstTickAfterItsReturn)
{
    for (const int32_t gameMode : {2, 6}) {
        SCOPED_TRACE(gameMode);
        Profile().suspendedLevel = -1;
        S41_Regular& state = Start(gameMode);
        Grow(state, 1);
        SolveBoard(state);
        const int32_t score = state.GetPlay().GetProgress().score;
        main->SaveSuspendedGame();
        ASSERT_EQ(Profile().suspendedLevel, 3);

        S41_Regular& resumed = Enter();
        ASSERT_TRUE(main->WasResumed());
        EXPECT_TRUE(resumed.GetBoard().IsSolved());
        resumed.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        EXPECT_EQ(resumed.GetBoard().GetWidth(), 8);
        EXPECT_FALSE(resumed.GetBoard().HasMarkedFields());
        EXPECT_EQ(resumed.GetPlay().GetProgress().score, score);
        EXPECT_EQ(resumed.GetPlay().GetLevelEnd(), TLevelEnd::Running);
    }
}

// Without a run of this level to take up the level starts with a board generated at the file's size;
// the player's profile keeps everything but the discarded suspension.
TEST_F(GrowingRunSuspendTest, WithoutARunToTakeUpTheBoardIsGeneratedAnew)
{
    TMainLogFile log(logFolder.Path());
    struct Case
    {
        const char* name;
        int32_t suspendedLevel;
        // Empty: a marked board of the regular mode; else the file's bytes.
        std::string file;
        bool fileOnly;
        const char* logged;
    };
    const Case cases[] = {
        {"no suspended game", -1, "", false, nullptr},
        {"another level's game", 5, "", false, nullptr},
        {"a damaged file", 3, "not a stored level", false, "could not be read"},
        {"an empty file", 3, std::string(1, '\0'), false, "could not be read"},
        {"started from its file alone", 3, "", true, nullptr},
    };
    for (const int32_t gameMode : {2, 6})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(gameMode) + ": " + c.name);
            if (c.file.empty()) {
                auto marked = boardtest::MakeBoard({"##", ".#"});
                marked->GetField(0, 0)->SetMark(TFieldMark::Gem);
                ASSERT_TRUE(marked->SaveLevelText(progress->GetSuspendedGamePath(), true));
            } else {
                std::ofstream(progress->GetSuspendedGamePath(), std::ios::binary) << c.file;
            }
            Profile().suspendedLevel = c.suspendedLevel;
            const TProfileState before = Profile();
            WriteLevel(gameMode);
            main = c.fileOnly ? testsupport::MakeLevelFromFile(levelFile) : testsupport::MakeQuestLevel(level);
            EXPECT_FALSE(main->WasResumed());
            EXPECT_NE(dynamic_cast<TGrowingBoardState*>(main->GetPlaySubState().get()), nullptr);
            const TBoard& board = *main->GetBoard();
            EXPECT_EQ(board.GetWidth(), 6);
            EXPECT_EQ(board.GetHeight(), 6);
            EXPECT_FALSE(board.HasMarkedFields());
            EXPECT_GT(board.CountGems(), 0);
            EXPECT_NE(PictureOf(board), PictureOf(*boardtest::MakeBoard(kPicture))) << "a generated picture";
            EXPECT_EQ(Profile().suspendedLevel, -1);
            EXPECT_EQ(Profile().levelsSolved, before.levelsSolved);
            EXPECT_EQ(Profile().currentLevel, before.currentLevel);
            EXPECT_EQ(Profile().totalScore, before.totalScore);
            EXPECT_EQ(Profile().failedLevels, before.failedLevels);
            if (c.logged != nullptr) {
                log.Flush();
                std::ifstream in(log.GetPath());
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_NE(text.find(c.logged), std::string::npos) << text;
            }
            main.reset();
            std::filesystem::remove(progress->GetSuspendedGamePath());
        }
}

// A run that ended by time or glue, after it had been left and taken up again, leaves no suspended
// game, even when the program is closed while its end is shown; a regular level the same.
TEST_F(GrowingRunSuspendTest, AnEndedRunLeavesNoSuspendedGameBehind)
{
    struct Case
    {
        int32_t gameMode;
        bool byGlue;
    };
    const Case cases[] = {{2, false}, {2, true}, {6, false}, {6, true}, {0, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameMode) + (c.byGlue ? " glue" : " time"));
        Profile().suspendedLevel = -1;
        S41_Regular& state = Start(c.gameMode);
        if (c.gameMode != 0)
            Grow(state, 1);
        ASSERT_TRUE(PlayOneField(state));
        Leave(*main, state, TLeave::QuitByMenu);
        ASSERT_EQ(Profile().suspendedLevel, 3);

        S41_Regular& resumed = Enter();
        ASSERT_TRUE(main->WasResumed());
        TLevelPlay& play = resumed.GetPlay();
        if (c.byGlue) {
            for (int32_t smashed = 0; smashed < 10 && play.GetLevelEnd() == TLevelEnd::Running; ++smashed)
                ASSERT_TRUE(PlayOneField(resumed, false));
        } else {
            play.GetProgress().secondsLeft = 1;
            play.OnSecond(true);
        }
        ASSERT_EQ(play.GetLevelEnd(), c.byGlue ? TLevelEnd::GlueUsedUp : TLevelEnd::TimeOut);
        EXPECT_EQ(Profile().suspendedLevel, -1);
        // The program closed while the lost run is shown.
        main->SaveSuspendedGame();
        EXPECT_EQ(Profile().suspendedLevel, -1);
        EXPECT_FALSE(SuspendedFileExists());
        // The next start is a fresh one.
        S41_Regular& again = Enter();
        EXPECT_FALSE(main->WasResumed());
        EXPECT_EQ(again.GetBoard().GetWidth(), 6);
        EXPECT_EQ(again.GetPlay().GetProgress().secondsLeft, 300);
    }
}
