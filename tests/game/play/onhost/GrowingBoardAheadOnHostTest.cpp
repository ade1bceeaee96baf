// The growing modes' next board, made while the board before it is played and the player rests: its
// puzzle and its pictures at its new scale. The board that grows in is the one made ahead, and the
// change builds nothing; a board solved before the player rested changes as before. On the real game
// host with the generated data set; a picture of the board made ahead with MARROWDALE_SCREENSHOT_DIR.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/GrowingBoardState.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/screens/UpcomingBoard.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/KeyPressEvent.h"

namespace {

const std::vector<std::string> kPicture = {"#.#..#.#", ".##.#..#", "#..##.#.", "##.#...#",
                                           ".#..##.#", "#.#.#.#.", "##..#..#", ".#.##.#."};
// A board grows by a field a side; its scale goes down every few boards as its hints widen.
constexpr int32_t kBoardsToANewScale = 6;

// Where the gems of a board lie.
class GrowingBoardAheadOnHostTest : public playscreentest::TGameHostTest
{
protected:
    GrowingBoardAheadOnHostTest() { m_boardPicturesFromScratch = true; }

    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
    }

    // The mode's level as a quest level. From its start
    // the clock moves with the frames alone: a rest, the pieces made in it and the level's clock take
    // the same frames however slow the machine. The professor offers no help meanwhile: once the
    // player has idled his patience away he would guide a line and hold the rest of the board, and the
    // rests while a board is made ahead are long.
    NoNo::TGrowingBoardState& StartMode(int32_t gameMode)
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        const std::string file = m_home.Path() + "growing.lv";
        main = testsupport::MakeQuestLevel(testsupport::WriteQuestLevel(file, 3, kPicture, {gameMode, 300}));
        auto& state = dynamic_cast<NoNo::TGrowingBoardState&>(*main->GetPlaySubState());
        state.GetGrowingPlay().SetExplanationsSuppressed(true);
        StopTicking();
        EnterOnHost(main);
        return state;
    }

    // Every open field found the right way, without frames between; the next tick of the clock begins
    // the change.
    static void SolveBoard(NoNo::TGrowingBoardState& state)
    {
        playtest::ForEachOpenField(state.GetBoard(), [&state](int32_t x, int32_t y) {
            state.GetGrowingPlay().SetGameOver(false);
            playtest::PlayField(state.GetGrowingPlay(), state.GetBoard(), x, y);
        });
    }

    // The board solved and the frames run until the next board, one larger, stands in play.
    void SolveAndGrow(NoNo::TGrowingBoardState& state)
    {
        const int32_t width = state.GetBoard().GetWidth();
        SolveBoard(state);
        const auto growing = [&state, width] {
            auto* mania = dynamic_cast<NoNo::S43_UnterlevelMania*>(&state);
            return state.GetBoard().GetWidth() == width || (mania != nullptr && mania->IsBoardChanging());
        };
        testsupport::RunFramesWhile(*host, growing);
        ASSERT_EQ(state.GetBoard().GetWidth(), width + 1);
        ASSERT_FALSE(state.GetGrowingPlay().IsGameOver());
    }

    // Boards grown one after another, each after the player rested, until one comes at a new scale:
    // each board that grows in is the one made ahead, and its change builds no script. Then boards
    // solved at once, before the player rested, until one comes at a new scale: each change makes its
    // board, and builds the new scale's pictures as before.
    void ExpectTheBoardMadeAheadToGrowIn(int32_t gameMode)
    {
        NoNo::TGrowingBoardState& state = StartMode(gameMode);
        bool newScale = false;
        for (int32_t board = 0; board < kBoardsToANewScale && !newScale; ++board) {
            const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
            testsupport::RunFramesWhile(
                *host, [&state] { return !state.IsNextBoardPrepared(); }, false, testsupport::kBuiltAheadLimitMs);
            ASSERT_TRUE(state.IsNextBoardPrepared());
            EXPECT_FALSE(state.PrepareNextBoard()) << "once ready, nothing more";
            const NoNo::TNextGrowingBoard* next = state.GetGrowingPlay().GetNextBoardAhead();
            ASSERT_NE(next, nullptr);
            const std::vector<std::string> madeAhead = boardtest::Picture(next->GetBoard());
            ASSERT_EQ(next->GetBoard().GetWidth(), state.GetBoard().GetWidth() + 1);
            const float scale = NoNo::TBoardView::SharedScales().board;
            const uint64_t built = Builder().GetBuiltScriptCount();
            ASSERT_NO_FATAL_FAILURE(SolveAndGrow(state));
            EXPECT_EQ(boardtest::Picture(state.GetBoard()), madeAhead) << "the board made ahead grew in";
            EXPECT_EQ(Builder().GetBuiltScriptCount(), built)
                << "its pictures came from the kept scales; scale " << scale << " -> "
                << NoNo::TBoardView::SharedScales().board << ", size " << state.GetBoard().GetWidth();
            ExpectEveryFieldDrawn(state);
            newScale = NoNo::TBoardView::SharedScales().board != scale;
            if (newScale) {
                EXPECT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadBefore)
                    << "the new scale's pictures were built ahead";
            }
        }
        EXPECT_TRUE(newScale) << "a board made ahead came at a new scale";
        menutest::SaveScreenshot(*host->GetScreenSurface(), "growing_made_ahead-" + std::to_string(gameMode) + "-" +
                                                                std::to_string(host->GetScreenSurface()->GetWidth()));

        newScale = false;
        for (int32_t board = 0; board < kBoardsToANewScale && !newScale; ++board) {
            EXPECT_EQ(state.GetGrowingPlay().GetNextBoardAhead(), nullptr) << "the player has not rested since";
            const float scale = NoNo::TBoardView::SharedScales().board;
            const uint64_t built = Builder().GetBuiltScriptCount();
            ASSERT_NO_FATAL_FAILURE(SolveAndGrow(state));
            EXPECT_GT(state.GetBoard().CountGems(), 0);
            ExpectEveryFieldDrawn(state);
            newScale = NoNo::TBoardView::SharedScales().board != scale;
            if (newScale) {
                EXPECT_GT(Builder().GetBuiltScriptCount(), built) << "the change built the new scale's pictures";
            }
        }
        EXPECT_TRUE(newScale) << "a board solved at once came at a new scale";
    }

    static void ExpectEveryFieldDrawn(NoNo::TGrowingBoardState& state)
    {
        state.GetBoard().ForEachField([](const auto& field) { EXPECT_NE(Sprite(*field).GetBlitter(), nullptr); });
    }

    static GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

TEST_F(GrowingBoardAheadOnHostTest, TheGrowingBoardTakesTheBoardMadeAhead)
{
    ExpectTheBoardMadeAheadToGrowIn(2);
}

TEST_F(GrowingBoardAheadOnHostTest, TheBreakingBoardTakesTheBoardMadeAhead)
{
    ExpectTheBoardMadeAheadToGrowIn(6);
}

// Nothing is made ahead while the player's hand is at work: a move of the mouse puts the pieces off
// until he has rested again.
TEST_F(GrowingBoardAheadOnHostTest, NothingIsMadeAheadUntilThePlayerHasRested)
{
    NoNo::TGrowingBoardState& state = StartMode(2);
    // Just grown: what was made ahead is used up, and the change's sweep was no rest.
    ASSERT_NO_FATAL_FAILURE(SolveAndGrow(state));
    const auto move = [this] {
        SDL_Event event = testsupport::MouseMotionTo(7, 9);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    };
    EXPECT_EQ(state.GetGrowingPlay().GetNextBoardAhead(), nullptr);
    for (int32_t moves = 0; moves < 5; ++moves) {
        move();
        host->RunFramesFor(NoNo::kBoardAheadRestMs - 100, false);
        EXPECT_FALSE(state.HasPlayerRested());
    }
    EXPECT_EQ(state.GetGrowingPlay().GetNextBoardAhead(), nullptr);
    testsupport::RunFramesWhile(
        *host, [&state] { return !state.IsNextBoardPrepared(); }, false, testsupport::kBuiltAheadLimitMs);
    EXPECT_TRUE(state.IsNextBoardPrepared()) << "made once he rested";
}

} // namespace
