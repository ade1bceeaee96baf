// The growing-board modes played headless with a fixed random table and the frame clock stepped by
// hand: the generated boards, the next board after a solve, the pieces that fall away in the
// breaking mode, and the end of a run, which leaves the quest alone and discards its suspension.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Randomizer.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/GrowingPlay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/play/states/S47_Breaking_The_Board.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/game/play/rules/QuestLevelFixture.h"
#include "tests/support/GameMainStarts.h"

using namespace NoNo;
using namespace playtest;

namespace {

constexpr int kClockTimer = 0;
const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

// The field carries the mark of what it holds.
bool ShowsWhatItHolds(const TBoardField& field)
{
    return field.GetMark() == (field.IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
}

class GrowingBoardRunTest : public TQuestLevelFixture
{
protected:
    GrowingBoardRunTest() : TQuestLevelFixture(kPicture, "growing.lv")
    {
        Profile().currentLevel = 7;
        Profile().levelsSolved = 7;
        Profile().failedLevels = 2;
        Profile().failedRegularLevels = 1;
        Profile().lastFailedLevel = 5;
    }
    ~GrowingBoardRunTest() override { main.reset(); }

    TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // The mode's level as the quest's seventh level: a quest level would be suspended and scored.
    TGrowingBoardState& Start(int32_t gameMode)
    {
        main = testsupport::MakeQuestLevel(
            testsupport::WriteQuestLevel(levelFile, 7, kPicture, testsupport::GrowingLevel(gameMode)));
        return dynamic_cast<TGrowingBoardState&>(*main->GetPlaySubState());
    }

    // Boards change under the clicks, so the board is placed anew before each one.
    static bool PlayOneField(TGrowingBoardState& state, bool right = true)
    {
        PlaceBoard(state.GetBoard());
        return PlayFirstOpenField(state.GetBoard(), state.GetPlay(), right);
    }
    static void SolveBoard(TGrowingBoardState& state)
    {
        TGrowingPlay& play = state.GetGrowingPlay();
        for (int32_t clicks = 0; clicks < 2000 && !play.IsBoardDone(); ++clicks) {
            play.SetGameOver(false);
            ASSERT_TRUE(PlayOneField(state));
        }
        ASSERT_TRUE(play.IsBoardDone());
    }

    GFX::TRandomizer randomizer{20261215};
    std::shared_ptr<S40_GameMain> main;
};

struct ModeCase
{
    int32_t gameMode;
    bool breaksBoard;
};
const ModeCase kModes[] = {{2, false}, {6, true}};

} // namespace

TEST_F(GrowingBoardRunTest, EachModeGetsItsSubStateOnABoardGeneratedFromTheFixedRandomTable)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.gameMode);
        randomizer.Fill(77);
        std::vector<std::string> first = boardtest::Picture(Start(mode.gameMode).GetBoard());
        TGrowingBoardState& state = *dynamic_cast<TGrowingBoardState*>(main->GetPlaySubState().get());
        EXPECT_EQ(mode.gameMode == 2, dynamic_cast<S43_UnterlevelMania*>(&state) != nullptr);
        EXPECT_EQ(mode.gameMode == 6, dynamic_cast<S47_Breaking_The_Board*>(&state) != nullptr);
        EXPECT_EQ(state.GetGrowingPlay().BreaksBoard(), mode.breaksBoard);
        // The file's size, the generator's picture: the same table gives the same board again.
        EXPECT_EQ(state.GetBoard().GetWidth(), 6);
        EXPECT_EQ(state.GetBoard().GetHeight(), 6);
        EXPECT_NE(first, kPicture);
        EXPECT_GT(state.GetBoard().CountGems(), 0);
        randomizer.Fill(77);
        EXPECT_EQ(boardtest::Picture(Start(mode.gameMode).GetBoard()), first);
    }
}

TEST_F(GrowingBoardRunTest, ASolvedBoardGrowsByARowAndAColumnWhileScoreAndTimeCarryOn)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.gameMode);
        TGrowingBoardState& state = Start(mode.gameMode);
        TGrowingPlay& play = state.GetGrowingPlay();
        play.ResumeClock();
        for (int32_t side = 7; side <= 9; ++side) {
            SolveBoard(state);
            play.OnSecond(true);
            const int32_t score = play.GetProgress().score;
            const int32_t seconds = play.GetProgress().secondsLeft;
            const int32_t glue = play.GetProgress().glueLeft;
            ASSERT_GT(score, 0);
            SetClockMs(5000 + side * 1000);
            state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
            EXPECT_EQ(state.GetBoard().GetWidth(), side);
            EXPECT_EQ(state.GetBoard().GetHeight(), side);
            EXPECT_EQ(play.GetBoardsSolved(), side - 6);
            EXPECT_EQ(play.GetProgress().score, score);
            EXPECT_EQ(play.GetProgress().secondsLeft, seconds);
            EXPECT_EQ(play.GetProgress().glueLeft, glue);
            // A fresh board to play: nothing marked, no moves remembered, the clock running.
            EXPECT_FALSE(state.GetBoard().HasMarkedFields());
            EXPECT_FALSE(play.IsBoardDone());
            EXPECT_TRUE(play.GetHistory().empty());
            EXPECT_TRUE(play.GetPendingAutoSolves().empty());
            EXPECT_EQ(play.GetLevelEnd(), TLevelEnd::Running);
            EXPECT_FALSE(play.IsGameOver());
            play.OnSecond(true);
            EXPECT_EQ(play.GetProgress().secondsLeft, seconds - 1);
        }
        // An unsolved board stays as it is.
        state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        EXPECT_EQ(state.GetBoard().GetWidth(), 9);
        EXPECT_EQ(Profile().currentLevel, 7);
        EXPECT_EQ(Profile().levelsSolved, 7);
    }
}

// The next board may be made ahead (the game screen makes it while the player rests): made once
// however often it is asked for, the same from the same random table, and it is the board that
// grows in, with its hints to solve it by.
TEST_F(GrowingBoardRunTest, TheNextBoardMadeAheadIsTheOneThatGrowsIn)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.gameMode);
        std::vector<std::string> madeAhead;
        for (int32_t again = 0; again < 2; ++again) {
            randomizer.Fill(77);
            TGrowingBoardState& state = Start(mode.gameMode);
            TGrowingPlay& play = state.GetGrowingPlay();
            EXPECT_EQ(play.GetNextBoardAhead(), nullptr);
            EXPECT_FALSE(state.PrepareNextBoard()) << "without a screen nothing is made ahead";
            play.MakeNextBoardAhead();
            const TNextGrowingBoard* next = play.GetNextBoardAhead();
            ASSERT_NE(next, nullptr);
            play.MakeNextBoardAhead();
            EXPECT_EQ(play.GetNextBoardAhead(), next) << "made once";
            EXPECT_EQ(next->GetBoard().GetWidth(), 7);
            EXPECT_EQ(next->GetBoard().GetHeight(), 7);
            if (again == 1) {
                EXPECT_EQ(boardtest::Picture(next->GetBoard()), madeAhead) << "the same table, the same board";
            }
            madeAhead = boardtest::Picture(next->GetBoard());
        }
        TGrowingBoardState& state = *dynamic_cast<TGrowingBoardState*>(main->GetPlaySubState().get());
        TGrowingPlay& play = state.GetGrowingPlay();
        SolveBoard(state);
        state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        EXPECT_EQ(boardtest::Picture(state.GetBoard()), madeAhead);
        EXPECT_EQ(play.GetNextBoardAhead(), nullptr) << "used up";
        EXPECT_EQ(play.GetBoardsSolved(), 1);
        EXPECT_FALSE(state.GetBoard().HasMarkedFields());
        EXPECT_FALSE(play.IsBoardDone());
        SolveBoard(state);
    }
}

namespace {

struct BreakCase
{
    const char* name;
    std::vector<std::string> picture;
    // Fields found in this order, each with the right tool.
    std::vector<std::pair<int32_t, int32_t>> found;
    // The fields that fell away after the last one, in the breaking mode.
    std::set<std::pair<int32_t, int32_t>> fallen;
};

const BreakCase kBreaks[] = {
    {"a column of gems cuts off the left edge",
     {".#...", ".#...", ".#..."},
     {{1, 0}, {1, 1}, {1, 2}},
     {{0, 0}, {0, 1}, {0, 2}}},
    {"a row of smashed traps cuts off the top row",
     {"##.", "...", "#.#", ".#.", "#.."},
     {{0, 1}, {1, 1}, {2, 1}},
     {{0, 0}, {1, 0}, {2, 0}}},
    {"a crack that leaves the board whole drops nothing", {".#...", ".#...", "....."}, {{1, 0}, {1, 1}}, {}},
    {"the larger piece stays whichever side it lies on",
     {"...#.", "...#.", "...#."},
     {{3, 2}, {3, 1}, {3, 0}},
     {{4, 0}, {4, 1}, {4, 2}}},
};

} // namespace

TEST(GrowingBoardBreakTest, UncoveredFieldsThatCutTheBoardLetTheSmallerPiecesFallAway)
{
    playtest::SetClockMs(5000);
    for (const BreakCase& test : kBreaks)
        for (const bool breaks : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (breaks ? " (breaking)" : " (growing)"));
            auto board = PlacedBoard(test.picture);
            board->GetSettings().GameMode = breaks ? 6 : 2;
            board->GetSettings().ScorePerTrap = 10;
            RecordingView view;
            TGrowingPlay play(board, nullptr, view, TLevelPlayOptions(), breaks);
            for (const auto& [x, y] : test.found) {
                play.SelectTool(board->GetField(x, y)->IsGem() ? kToolHand : kToolHammer, true);
                Click(play, x, y);
                ASSERT_TRUE(ShowsWhatItHolds(*board->GetField(x, y)));
            }
            for (int32_t x = 0; x < board->GetWidth(); ++x)
                for (int32_t y = 0; y < board->GetHeight(); ++y) {
                    const TBoardField& field = *board->GetField(x, y);
                    const bool fell = breaks && test.fallen.count({x, y}) != 0;
                    EXPECT_EQ(field.IsBroken(), fell) << x << "," << y;
                    // A fallen field shows what it held (a fallen gem is a broken one).
                    if (fell) {
                        const bool gem = test.picture[std::size_t(y)][std::size_t(x)] == '#';
                        EXPECT_EQ(field.GetMark(), gem ? TFieldMark::Gem : TFieldMark::Empty) << x << "," << y;
                    }
                }
            // No mistakes: the fallen fields cost nothing.
            EXPECT_EQ(play.GetProgress().clean, 1);
        }
}

TEST_F(GrowingBoardRunTest, TheRunEndsByTimeOrGlueAsALostLevelAndDiscardsItsSuspension)
{
    enum class End
    {
        Time,
        Glue
    };
    const struct
    {
        int32_t gameMode;
        End end;
        TLevelEnd levelEnd;
        // The player's failures after the run, of which 2 came before the first.
        int32_t failedLevels;
        // Every third failure by glue on the first levels offers the tutorial again.
        bool tutorialOffered;
    } cases[] = {{2, End::Time, TLevelEnd::TimeOut, 3, false},
                 {6, End::Time, TLevelEnd::TimeOut, 4, false},
                 {2, End::Glue, TLevelEnd::GlueUsedUp, 5, false},
                 {6, End::Glue, TLevelEnd::GlueUsedUp, 6, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.gameMode);
        const TProfileState before = Profile();
        TGrowingBoardState& state = Start(test.gameMode);
        TGrowingPlay& play = state.GetGrowingPlay();
        play.ResumeClock();
        SolveBoard(state);
        state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        ASSERT_EQ(play.GetBoardsSolved(), 1);
        // Left half-played, the run is kept to come back to; its end discards it.
        ASSERT_TRUE(PlayOneField(state));
        main->SaveSuspendedGame();
        EXPECT_EQ(Profile().suspendedLevel, 7);
        EXPECT_TRUE(std::filesystem::exists(progress->GetSuspendedGamePath()));
        // A level file, but the player's own: for the player alone, unlike the game's levels.
        EXPECT_EQ(std::filesystem::status(progress->GetSuspendedGamePath()).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        std::filesystem::remove(progress->GetSuspendedGamePath());

        if (test.end == End::Time) {
            play.GetProgress().secondsLeft = 1;
            play.OnSecond(true);
        } else {
            for (int32_t smashed = 0; smashed < 5 && play.GetLevelEnd() == TLevelEnd::Running; ++smashed) {
                play.SetGameOver(false);
                ASSERT_TRUE(PlayOneField(state, false));
            }
        }
        EXPECT_EQ(play.GetLevelEnd(), test.levelEnd);
        EXPECT_TRUE(play.IsGameOver());
        EXPECT_EQ(play.ShouldOfferTutorialAgain(), test.tutorialOffered);
        state.OnTimer(GFX::TMyTime::Now(), kClockTimer);
        // A failed level, counted as one (not as a failed regular level); the quest is where it was.
        EXPECT_EQ(Profile().currentLevel, before.currentLevel);
        EXPECT_EQ(Profile().levelsSolved, before.levelsSolved);
        EXPECT_EQ(Profile().failedLevels, test.failedLevels);
        EXPECT_EQ(Profile().failedRegularLevels, before.failedRegularLevels);
        EXPECT_EQ(Profile().lastFailedLevel, 7);
        EXPECT_EQ(Profile().totalScore, before.totalScore);
        EXPECT_EQ(Profile().tutorialReOffers, before.tutorialReOffers + (test.tutorialOffered ? 1 : 0));
        EXPECT_EQ(Profile().suspendedLevel, -1);
        EXPECT_EQ(Profile().bestScores, before.bestScores);
        EXPECT_FALSE(std::filesystem::exists(progress->GetSuspendedGamePath()));
        // Once over, a solved board brings no new one.
        EXPECT_FALSE(play.IsBoardDone());
        main.reset();
    }
}
