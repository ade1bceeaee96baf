// The arcade's stage of small fields: its pictures are built while the stage before it is played, and
// the change to it builds nothing. On the real game host with the generated data set.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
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
#include "game/play/rules/CollapsePlay.h"
#include "game/play/rules/CollapseRules.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "game/screens/ScreenServices.h"
#include "tests/play/onhost/GameHostTest.h"
#include "tests/play/onhost/PlayOnHostSupport.h"
#include "tests/play/rules/PlayTestSupport.h"
#include "tests/support/FramesWhile.h"

namespace {

class ArcadeStageAheadOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
    }

    // Scales kept by earlier tests of the shared cache would make the small fields' scale one met before.
    void ForgetKeptScales()
    {
        std::error_code error;
        const std::filesystem::path cache = m_home.Path() + "XDG_CACHE_HOME/marrowdaleextractedgfx";
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(cache, error))
            if (entry.path().filename().string().find('@') != std::string::npos)
                kept.push_back(entry.path());
        for (const std::filesystem::path& folder : kept)
            std::filesystem::remove_all(folder, error);
    }

    // An arcade run on a small picture, at the stage before the small fields.
    NoNo::S44_Collapse& StartAtStageBeforeSmallFields()
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        const std::string file = m_home.Path() + "arcade.lv";
        EXPECT_TRUE(playscreentest::SaveModeLevel(file, {"#.#", ".##", "#.."}, 3));
        main = std::make_shared<NoNo::S40_GameMain>(file, true);
        StartOnHost(main);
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

    static GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

TEST_F(ArcadeStageAheadOnHostTest, TheStageOfSmallFieldsTakesThePicturesBuiltWhileTheStageBeforeIsPlayed)
{
    ForgetKeptScales();
    NoNo::S44_Collapse& run = StartAtStageBeforeSmallFields();
    const uint64_t aheadBefore = Builder().GetScalesBuiltAhead();
    // The stage is played: the collapse timer builds a piece a tick until all is ready.
    testsupport::RunFramesWhile(*host, [&run] { return !run.IsNextStagePrepared(); });
    ASSERT_TRUE(run.IsNextStagePrepared());
    EXPECT_FALSE(run.PrepareNextStage()) << "once ready, nothing more";
    EXPECT_GT(Builder().GetScalesBuiltAhead(), aheadBefore) << "the small fields' pictures were built ahead";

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

// A stage whose next stage keeps its field scale prepares nothing.
TEST_F(ArcadeStageAheadOnHostTest, AStageWhoseNextKeepsTheScalePreparesNothing)
{
    progress = playscreentest::PlayerAda(m_home.Path());
    const std::string file = m_home.Path() + "arcade.lv";
    ASSERT_TRUE(playscreentest::SaveModeLevel(file, {"#.#", ".##", "#.."}, 3));
    main = std::make_shared<NoNo::S40_GameMain>(file, true);
    StartOnHost(main);
    auto& run = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    const uint64_t aheadBefore = Builder().GetScalesBuiltAhead();
    host->RunFramesFor(1000, false);
    EXPECT_FALSE(run.IsNextStagePrepared());
    EXPECT_FALSE(run.PrepareNextStage());
    EXPECT_EQ(Builder().GetScalesBuiltAhead(), aheadBefore);
}

} // namespace
