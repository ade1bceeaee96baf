// The arcade's stage of small fields: its pictures are built while the stage before it is played and on
// through the change to it, and its board builds nothing at its placement. On the real game host with the
// generated data set.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/MyTime.h"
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
#include "game/play/states/StageChangeSequence.h"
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

    // The run on show let go of, as the window's close does; the next run starts on the same host.
    void LeaveRun()
    {
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
        GFX::CollectDeferredStates();
        progress.reset();
        host->RunFramesFor(20, false);
    }

    // The frame clock moved on by the time, then a frame: the waits of the change end at once.
    void JumpAFrame(int32_t milliseconds)
    {
        menutest::AdvanceFakeTicks(uint32_t(milliseconds));
        host->RunFramesFor(10, false);
    }

    // The change jumped through its words, its sweep and the next stage's name, up to its board.
    void JumpToTheNewBoard(NoNo::S44_Collapse& run)
    {
        for (int32_t jumps = 0; jumps < 20 && !run.IsNewBoardWaiting(); ++jumps)
            JumpAFrame(2000);
    }

    // The stored pictures of each script the run's board shows at its scale, as its graphics cache holds them.
    static std::map<std::string, std::string> StoredPictures(NoNo::S44_Collapse& run)
    {
        std::map<std::string, std::string> pictures;
        for (const NoNo::TBoardScriptLoad& load :
             NoNo::TBoardView(run.GetBoard())
                 .VisualScripts(NoNo::TBoardView::SharedScales().board, run.GetBoardKind())) {
            std::ifstream in(GFX::TResourceBuilder::GetCacheFolder(load.script) + "Resources", std::ios::binary);
            pictures[load.script].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return pictures;
    }

    static bool EveryFieldShown(NoNo::TBoard& board)
    {
        bool shown = true;
        board.ForEachField([&shown](const auto& field) { shown = shown && Sprite(*field).GetBlitter() != nullptr; });
        return shown;
    }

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

// A stage ended at once, before its next stage's pictures were ready: the change builds them in pieces on
// its frames, its next stage's name waits for them (up to a limit, past which the board builds the rest at
// once), and the board takes them: the very pictures a board builds on the spot.
TEST_F(ArcadeStageAheadOnHostTest, TheChangeBuildsTheNextPicturesInPiecesAndItsBoardTakesThem)
{
    enum class TDrive
    {
        // Through the waits at once to the name, then past the name's wait for the pictures.
        PastTheLimit,
        // Frame by frame, as the main loop runs it.
        Frames,
        // Through the waits at once to the name, where the board waits for the pictures.
        JumpToTheName
    };
    struct Case
    {
        const char* name;
        TDrive drive;
        bool builtAtPlacement;
    };
    const Case cases[] = {
        {"past the limit: the rest is built at once", TDrive::PastTheLimit, true},
        {"the change's own frames", TDrive::Frames, false},
        {"the name waits for the pieces", TDrive::JumpToTheName, false},
    };
    StopTicking();
    std::map<std::string, std::string> onTheSpot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (main)
            LeaveRun();
        NoNo::S44_Collapse& run = StartAtStageBeforeSmallFields();
        // Each run meets the small fields' pictures unbuilt (those of the run before were put aside).
        testsupport::ForgetKeptScales(m_home.Path() + "XDG_CACHE_HOME");
        ASSERT_NO_FATAL_FAILURE(FillTheGoal(run, *host));
        ASSERT_FALSE(run.IsNextStagePrepared());
        const uint64_t built = Builder().GetBuiltScriptCount();
        const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
        ASSERT_TRUE(run.CheckStageEnd());
        if (c.drive != TDrive::Frames) {
            JumpToTheNewBoard(run);
            ASSERT_TRUE(run.IsNewBoardWaiting());
            ASSERT_EQ(run.GetCollapsePlay().GetStage(), NoNo::TCollapseRules::kSmallFieldsStage);
            EXPECT_FALSE(EveryFieldShown(run.GetBoard())) << "the name stays up while the pieces are built";
            EXPECT_EQ(Builder().GetBuiltScriptCount(), built);
        }
        if (c.drive == TDrive::PastTheLimit)
            JumpAFrame(NoNo::TStageChangeSequence::kPicturesLimitMs);
        // A machine too slow to finish the pieces while the name waits builds the rest at once, as the
        // case past the limit does (the frames here count the frame clock on, 10 ms each).
        bool piecesInTime = true;
        if (c.drive == TDrive::JumpToTheName) {
            const int64_t waitFrom = GFX::TMyTime::Now().ToMilliseconds();
            while (run.IsNewBoardWaiting())
                host->RunFramesFor(10, false);
            piecesInTime =
                GFX::TMyTime::Now().ToMilliseconds() - waitFrom < NoNo::TStageChangeSequence::kPicturesLimitMs;
        }
        testsupport::RunFramesWhile(
            *host, [&run] { return run.IsStageChanging(); }, false, testsupport::kBuiltAheadLimitMs);
        ASSERT_FALSE(run.IsStageChanging()) << "the change ends";
        ASSERT_EQ(run.GetCollapsePlay().GetStage(), NoNo::TCollapseRules::kSmallFieldsStage);
        EXPECT_TRUE(EveryFieldShown(run.GetBoard()));
        EXPECT_EQ(FloatToString(NoNo::TBoardView::SharedScales().board, 7),
                  FloatToString(NoNo::TCollapseRules::kSmallFieldScale * NoNo::GetScreenScale(), 7));
        if (piecesInTime) {
            EXPECT_EQ(Builder().GetBuiltScriptCount() > built, c.builtAtPlacement);
        }
        if (!c.builtAtPlacement) {
            EXPECT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadBefore) << "built during the change";
        }
        const std::map<std::string, std::string> pictures = StoredPictures(run);
        if (onTheSpot.empty()) {
            onTheSpot = pictures;
            continue;
        }
        for (const auto& [script, stored] : onTheSpot) {
            SCOPED_TRACE(script);
            EXPECT_FALSE(stored.empty());
            EXPECT_TRUE(pictures.at(script) == stored) << "the same pixels, stored the same way";
        }
    }
}

// The run let go of while its change builds the next stage's pictures: the pieces stop, nothing of the small
// fields is registered, and the next run's change to them builds on and takes them.
TEST_F(ArcadeStageAheadOnHostTest, ARunLeftDuringTheChangeDropsItsPiecesCleanly)
{
    StopTicking();
    GFX::TResManager& manager = *GFX::TResManager::GetSingleton();
    NoNo::S44_Collapse& run = StartAtStageBeforeSmallFields();
    const std::optional<float> largeScale = manager.GetScriptScale("board-processed.krc");
    ASSERT_TRUE(largeScale);
    ASSERT_NO_FATAL_FAILURE(FillTheGoal(run, *host));
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    ASSERT_TRUE(run.CheckStageEnd());
    testsupport::RunFramesWhile(
        *host, [aheadBefore] { return Builder().GetScaleAhead().GetScalesBuiltAhead() == aheadBefore; }, false,
        testsupport::kBuiltAheadLimitMs);
    ASSERT_TRUE(run.IsStageChanging());
    ASSERT_FALSE(run.IsNextStagePrepared()) << "left with pieces still to build";

    const uint64_t built = Builder().GetBuiltScriptCount();
    LeaveRun();
    const uint64_t aheadAtLeave = Builder().GetScaleAhead().GetScalesBuiltAhead();
    host->RunFramesFor(2000, false);
    EXPECT_EQ(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadAtLeave) << "no piece after the run has gone";
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built);
    EXPECT_EQ(manager.GetScriptScale("board-processed.krc"), largeScale) << "nothing of the small fields registered";

    NoNo::S44_Collapse& next = StartAtStageBeforeSmallFields();
    ASSERT_NO_FATAL_FAILURE(FillTheGoal(next, *host));
    const uint64_t builtBefore = Builder().GetBuiltScriptCount();
    ASSERT_TRUE(next.CheckStageEnd());
    testsupport::RunFramesWhile(
        *host, [&next] { return next.IsStageChanging(); }, false, testsupport::kBuiltAheadLimitMs);
    ASSERT_EQ(next.GetCollapsePlay().GetStage(), NoNo::TCollapseRules::kSmallFieldsStage);
    EXPECT_TRUE(EveryFieldShown(next.GetBoard()));
    EXPECT_EQ(Builder().GetBuiltScriptCount(), builtBefore) << "the next run's change takes the pieces";
}

} // namespace
