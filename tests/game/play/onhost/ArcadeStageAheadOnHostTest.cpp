// The arcade's stage of small fields: its pictures are built while the stage before it is played, and
// the change to it builds nothing. On the real game host with the generated data set.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/effects/GemFlight.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/rules/CollapseRules.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/KeyPressEvent.h"

namespace {

class ArcadeStageAheadOnHostTest : public playscreentest::TGameHostTest
{
protected:
    ArcadeStageAheadOnHostTest() { m_boardPicturesFromScratch = true; }

    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
    }

    // An arcade run on a small picture, at the stage before the small fields.
    NoNo::S44_Collapse& StartAtStageBeforeSmallFields()
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        main = StartArcadeRun({"#.#", ".##", "#.."});
        auto& run = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
        while (run.GetCollapsePlay().GetStage() < NoNo::TCollapseRules::kSmallFieldsStage - 1)
            run.GetCollapsePlay().RaiseStage();
        return run;
    }

    // Every open field played the right way until the stage's goal is full; a collapse plays out on the
    // frames before the next click.
    static void FillTheGoal(NoNo::S44_Collapse& run, GFX::TGameBase& host)
    {
        NoNo::TCollapsePlay& play = run.GetCollapsePlay();
        NoNo::TBoard& board = run.GetBoard();
        for (int32_t clicks = 0; clicks < 500 && !play.IsStageGoalFull(); ++clicks) {
            play.SetGameOver(false);
            ASSERT_TRUE(playtest::PlayFirstOpenField(board, play));
            if (!play.IsStageGoalFull())
                testsupport::RunFramesWhile(host, [&board] { return NoNo::TBoardView(board).IsPlaying(); });
        }
        ASSERT_TRUE(play.IsStageGoalFull());
    }

    void TypeKey(char letter)
    {
        SDL_Event event = testsupport::KeyPressOf(letter);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    static GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

TEST_F(ArcadeStageAheadOnHostTest, TheStageOfSmallFieldsTakesThePicturesBuiltWhileTheStageBeforeIsPlayed)
{
    NoNo::S44_Collapse& run = StartAtStageBeforeSmallFields();
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    // The stage is played: the collapse timer builds a piece a tick until all is ready.
    testsupport::RunFramesWhile(
        *host, [&run] { return !run.IsNextStagePrepared(); }, false, testsupport::kBuiltAheadLimitMs);
    ASSERT_TRUE(run.IsNextStagePrepared());
    EXPECT_FALSE(run.PrepareNextStage()) << "once ready, nothing more";
    EXPECT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadBefore)
        << "the small fields' pictures were built ahead";

    FillTheGoal(run, *host);
    const uint64_t built = Builder().GetBuiltScriptCount();
    ASSERT_TRUE(run.CheckStageEnd());
    testsupport::RunFramesWhile(*host, [&run] { return run.IsStageChanging(); });
    ASSERT_EQ(run.GetCollapsePlay().GetStage(), NoNo::TCollapseRules::kSmallFieldsStage);
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "the change takes the pictures built ahead";
    EXPECT_EQ(FloatToString(NoNo::TBoardView::SharedScales().board, 7),
              FloatToString(NoNo::TCollapseRules::kSmallFieldScale * NoNo::GetScreenScale(), 7));
    run.GetBoard().ForEachField([](const auto& field) { EXPECT_NE(Sprite(*field).GetBlitter(), nullptr); });
    EXPECT_FALSE(run.PrepareNextStage()) << "the stages after it keep the scale: nothing to prepare";
}

// A piece may take a long frame: none is built while the player's hand is at work or the field he
// watches moves (a gem's flight), and a hand coming while they are built puts the rest
// off until he has rested again.
TEST_F(ArcadeStageAheadOnHostTest, NoPieceIsBuiltUntilThePlayerHasRestedAndTheFieldStandsStill)
{
    NoNo::S44_Collapse& run = StartAtStageBeforeSmallFields();
    testsupport::RunFramesWhile(*host, [&run] { return NoNo::TBoardView(run.GetBoard()).IsPlaying(); });
    StopTicking();
    NoNo::TBoard& board = run.GetBoard();
    const auto move = [this] {
        SDL_Event event = testsupport::MouseMotionTo(7, 9);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    };
    struct THand
    {
        const char* name;
        std::function<void()> act;
        // How long after it the player has not rested yet.
        int32_t heldMs;
    };
    const int32_t rest = NoNo::kBoardAheadRestMs;
    const std::vector<THand> hands = {
        {"a move of the mouse", move, rest},
        {"a key", [this] { ASSERT_NO_FATAL_FAILURE(TypeKey('x')); }, rest},
        {"a gem's flight", [&run, &board] { run.GemFound(*board.GetField(0, 0)); },
         NoNo::TGemFlight::kLandingMs + rest},
    };
    const uint64_t built = Builder().GetScaleAhead().GetScalesBuiltAhead();
    for (const THand& hand : hands) {
        run.GetCollapsePlay().SetGameOver(false);
        hand.act();
        host->RunFramesFor(hand.heldMs - 100, false);
        EXPECT_EQ(Builder().GetScaleAhead().GetScalesBuiltAhead(), built) << hand.name;
        EXPECT_FALSE(run.HasPlayerRested()) << hand.name;
    }
    testsupport::RunFramesWhile(
        *host, [built] { return Builder().GetScaleAhead().GetScalesBuiltAhead() == built; }, false,
        testsupport::kBuiltAheadLimitMs);
    ASSERT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), built) << "the player rested: the pieces begin";
    ASSERT_FALSE(run.IsNextStagePrepared());

    move();
    const uint64_t begun = Builder().GetScaleAhead().GetScalesBuiltAhead();
    host->RunFramesFor(rest - 100, false);
    EXPECT_EQ(Builder().GetScaleAhead().GetScalesBuiltAhead(), begun) << "a hand stops the run of pieces";
    testsupport::RunFramesWhile(
        *host, [&run] { return !run.IsNextStagePrepared(); }, false, testsupport::kBuiltAheadLimitMs);
    EXPECT_TRUE(run.IsNextStagePrepared()) << "and it goes on after the next rest";
}

// A stage whose next stage keeps its field scale prepares nothing.
TEST_F(ArcadeStageAheadOnHostTest, AStageWhoseNextKeepsTheScalePreparesNothing)
{
    progress = playscreentest::PlayerAda(m_home.Path());
    main = StartArcadeRun({"#.#", ".##", "#.."});
    auto& run = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    host->RunFramesFor(1000, false);
    EXPECT_FALSE(run.IsNextStagePrepared());
    EXPECT_FALSE(run.PrepareNextStage());
    EXPECT_EQ(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadBefore);
}

} // namespace
