// A fresh board of a new scale with the frames' building of its later scripts stalled: only what asks
// for a picture brings its script. Played through every way its pictures are shown, it never meets a
// picture missing (that ends the game) nor one left at the scale before. On the real game host with
// the generated data set, the board's pictures built from scratch.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ResManager.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/LevelPlayView.h"
#include "game/play/rules/ToolBox.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/FreshBoardHostTest.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"

namespace {

class StalledDeferredScriptsOnHostTest : public playscreentest::TFreshBoardHostTest
{
};

GFX::TResManager& Resources()
{
    return *GFX::TResManager::GetSingleton();
}

} // namespace

TEST_F(StalledDeferredScriptsOnHostTest, EveryWayAPictureIsShownBringsItsScriptAtTheBoardsScale)
{
    using TPlay = std::function<void(NoNo::S41_Regular & play)>;
    struct Case
    {
        const char* name;
        int32_t side;
        TPlay play;
        // Scripts whose pictures the way shows: at the board's scale afterwards.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"a gem uncovered, found and flying to the pile in its sparkles, its points rising",
         16,
         [this](NoNo::S41_Regular& play) {
             Click(play, 0, 0);
             host->RunFramesFor(1200, false);
             EXPECT_EQ(play.GetPlay().GetProgress().finds, 1);
         },
         {"board-red-processed.krc", "board-empty-processed.krc", "gems.krc", "board-particles.krc", "bonusfonts.krc"}},
        {"a gem broken to fragments",
         17,
         [this](NoNo::S41_Regular& play) {
             play.GetPlay().SelectTool(NoNo::kToolHammer, false);
             Click(play, 0, 0);
             host->RunFramesFor(1200, false);
         },
         {"gem-fragments.krc", "board-particles.krc"}},
        {"a wrong click's penalty",
         18,
         [this](NoNo::S41_Regular& play) {
             ASSERT_FALSE(Filled(3, 0));
             Click(play, 3, 0);
             host->RunFramesFor(1200, false);
         },
         {"board-empty-processed.krc"}},
        {"a colour tile drawn",
         19,
         [this](NoNo::S41_Regular& play) {
             play.GetBoard().GetField(1, 0)->SetMark(NoNo::TFieldMark::Gem);
             host->RunFramesFor(100, false);
         },
         {"board-red-processed.krc"}},
        {"a sparkle asked for by name alone",
         20,
         [](NoNo::S41_Regular&) { EXPECT_NE(Resources().FindResource("particle-sparkle-animation"), nullptr); },
         {"board-particles.krc"}},
        {"the points' font asked for by name alone",
         21,
         [](NoNo::S41_Regular&) { EXPECT_NE(Resources().FindResource("punktabzug"), nullptr); },
         {"bonusfonts.krc"}},
        {"a gem's fragment asked for by name alone",
         23,
         [](NoNo::S41_Regular&) { EXPECT_FALSE(Resources().GetResource("brokengem01_00", true).IsUnloaded()); },
         {"gem-fragments.krc"}},
        {"a colour tile asked for by name alone",
         24,
         [](NoNo::S41_Regular&) { EXPECT_NE(Resources().FindResource("platte-red-still.bmp"), nullptr); },
         {"board-red-processed.krc"}},
        {"the level's end",
         10,
         [this](NoNo::S41_Regular& play) {
             // Every field but the first gem found or cleared; the last click solves the level.
             play.GetBoard().ForEachField([](const auto& field) {
                 if (field->GetColumnIndex() != 0 || field->GetRowIndex() != 0)
                     field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
             });
             Click(play, 0, 0);
             testsupport::RunFramesWhile(
                 *host, [&play] { return play.GetPlay().GetLevelEnd() == NoNo::TLevelEnd::Running; }, false);
             host->RunFramesFor(1500, false);
             EXPECT_EQ(play.GetPlay().GetLevelEnd(), NoNo::TLevelEnd::Solved);
         },
         {"board-red-processed.krc", "board-empty-processed.krc"}},
    };
    const NoNo::TDeferredBoardScripts::TStalled stalled;
    RunOpening(Enter(5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoNo::S41_Regular& play = Enter(c.side);
        const std::vector<NoNo::TBoardScriptLoad> later = NoNo::GetDeferredScripts(play.GetBoard());
        ASSERT_FALSE(later.empty()) << "a board of a scale of its own";
        RunOpening(play);
        host->RunFramesFor(500, true);
        ASSERT_FALSE(play.GetPlay().IsGameOver());
        EXPECT_EQ(Names(NoNo::GetDeferredScripts(play.GetBoard())), Names(later))
            << "neither the frames nor the board's landing built anything";

        EXPECT_NO_THROW(c.play(play)) << "no picture missing";
        const NoNo::TBoardView view(play.GetBoard());
        const std::vector<std::string> pending = Names(NoNo::GetDeferredScripts(play.GetBoard()));
        for (const NoNo::TBoardScriptLoad& load : later) {
            if (std::find(c.shown.begin(), c.shown.end(), load.script) != c.shown.end()) {
                EXPECT_TRUE(view.HasLoaded(load)) << load.script;
            }
            // A script leaves the waiting ones only loaded at the board's scale.
            const bool stillPending = std::find(pending.begin(), pending.end(), load.script) != pending.end();
            EXPECT_TRUE(view.HasLoaded(load) || stillPending) << load.script;
        }
    }
}

// A level left mid-way, its scripts not built, takes none of them along; once its board is gone a
// look-up of a name no resource has asks it nothing.
TEST_F(StalledDeferredScriptsOnHostTest, ALevelLeftMidWayLeavesNothingToBring)
{
    const NoNo::TDeferredBoardScripts::TStalled stalled;
    RunOpening(Enter(5));
    NoNo::S41_Regular& play = Enter(22);
    RunOpening(play);
    Click(play, 0, 0);
    host->RunFramesFor(100, false);
    ASSERT_FALSE(NoNo::GetDeferredScripts(play.GetBoard()).empty());
    host->GetStateManager().Stop();
    EXPECT_TRUE(NoNo::GetDeferredScripts(play.GetBoard()).empty());
    Leave();
    EXPECT_FALSE(Resources().HasResource("no-such-picture"));
    RunOpening(Enter(5));
}
