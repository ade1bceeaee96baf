// A quest level of a board size not met before: the board is shown with the scripts its sweep shows
// (the covered tiles, the hint numbers); the others are built a piece a frame while it sweeps in, and
// whatever asks for them earlier has them built at once. On the real game host with the generated data
// set, the board's pictures built from scratch.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/model/BoardPictures.h"
#include "tests/play/onhost/GameHostTest.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"

namespace {

class DeferredEntryScriptsOnHostTest : public playscreentest::TGameHostTest
{
protected:
    DeferredEntryScriptsOnHostTest() { m_boardPicturesFromScratch = true; }

    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A square picture of the side, some of its fields filled.
    static std::vector<std::string> Picture(int32_t side)
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < side; ++y) {
            std::string row;
            for (int32_t x = 0; x < side; ++x)
                row += (x + 2 * y) % 7 < 3 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    // The level of the picture entered: its first frame is shown, none after it has run yet.
    NoNo::S41_Regular& Enter(int32_t side)
    {
        if (!progress) {
            progress = playscreentest::PlayerAda(m_home.Path());
            progress->GetCurrentProfile()->currentLevel = 40;
            progress->GetCurrentProfile()->levelsSolved = 40;
        }
        if (main) {
            host->GetStateManager().Stop();
            host->GetStateManager().ReleasePendingAndPrevious();
            main.reset();
        }
        main = testsupport::MakeQuestLevel(SaveQuestLevel(Picture(side), 40));
        host->GetStateManager().Start(main);
        ApplySwitch();
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    void RunOpening(NoNo::S41_Regular& play)
    {
        testsupport::RunFramesWhile(
            *host, [&play] { return NoNo::TBoardView(play.GetBoard()).IsPlaying(); }, true);
    }

    static std::set<std::string> Names(const std::vector<NoNo::TBoardScriptLoad>& loads)
    {
        std::set<std::string> names;
        for (const NoNo::TBoardScriptLoad& load : loads)
            names.insert(load.script);
        return names;
    }

    // Every script of the board's looks is there at the board's scale.
    static void ExpectEveryScriptLoaded(NoNo::S41_Regular& play)
    {
        const NoNo::TBoardView view(play.GetBoard());
        for (const NoNo::TBoardScriptLoad& load :
             view.VisualScripts(NoNo::TBoardView::SharedScales().board, play.GetBoardKind()))
            EXPECT_TRUE(view.HasLoaded(load)) << load.script;
    }

    static GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

TEST_F(DeferredEntryScriptsOnHostTest, TheScriptsTheSweepDoesNotShowAreBuiltWhileItRuns)
{
    RunOpening(Enter(5));
    const uint64_t builtBefore = Builder().GetBuiltScriptCount();
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    const float smallScale = NoNo::TBoardView::SharedScales().board;

    NoNo::S41_Regular& play = Enter(15);
    ASSERT_NE(NoNo::TBoardView::SharedScales().board, smallScale) << "a board size of a scale of its own";
    const std::set<std::string> later = Names(NoNo::GetDeferredScripts(play.GetBoard()));
    const std::set<std::string> unseen = {"board-empty-processed.krc", "bonusfonts.krc",
                                          "board-particles.krc",       "gems.krc",
                                          "gem-fragments.krc",         "board-red-processed.krc"};
    EXPECT_EQ(later, unseen) << "the board's one colour, red, shows only on fields uncovered";
    const uint64_t builtAtEntry = Builder().GetBuiltScriptCount() - builtBefore;
    EXPECT_GT(builtAtEntry, 0u) << "the tiles at the new scale";
    EXPECT_TRUE(play.GetPlay().IsGameOver()) << "the board sweeps in and takes no input yet";

    RunOpening(play);
    EXPECT_FALSE(play.GetPlay().IsGameOver());
    EXPECT_TRUE(NoNo::GetDeferredScripts(play.GetBoard()).empty());
    ExpectEveryScriptLoaded(play);
    EXPECT_GE(Builder().GetScaleAhead().GetScalesBuiltAhead() - aheadBefore, 1u) << "built on the sweep's frames";
    EXPECT_EQ(Builder().GetBuiltScriptCount() - builtBefore + Builder().GetScaleAhead().GetScalesBuiltAhead() -
                  aheadBefore,
              builtAtEntry + unseen.size())
        << "each script built once, at the entry or on the frames after it";
}

// Whatever may show a deferred script's pictures before the sweep has built them has them built at once.
TEST_F(DeferredEntryScriptsOnHostTest, APictureAskedForEarlyIsBuiltAtOnce)
{
    struct Case
    {
        const char* name;
        int32_t side;
        std::function<void(NoNo::S41_Regular& play)> ask;
    };
    const Case cases[] = {
        {"a key (the developer keys)", 15, [this](NoNo::S41_Regular&) { Press('x'); }},
        {"a gem turned over", 20,
         [](NoNo::S41_Regular& play) {
             auto* looks = dynamic_cast<NoNo::TBoardVisuals*>(play.GetBoard().GetLooks());
             ASSERT_NE(looks, nullptr);
             looks->AnimateUncoverGem(*play.GetBoard().GetField(0, 0), GFX::TMyTime::Now(), nullptr, 0);
         }},
        {"the level left", 25, [this](NoNo::S41_Regular&) { host->GetStateManager().Stop(); }},
    };
    RunOpening(Enter(5));
    for (const Case& c : cases) {
        NoNo::S41_Regular& play = Enter(c.side);
        ASSERT_FALSE(NoNo::GetDeferredScripts(play.GetBoard()).empty()) << c.name;
        c.ask(play);
        EXPECT_TRUE(NoNo::GetDeferredScripts(play.GetBoard()).empty()) << c.name;
        ExpectEveryScriptLoaded(play);
    }
}

// A resumed level uncovers its found gems again as it comes in: it has every script at the entry.
TEST_F(DeferredEntryScriptsOnHostTest, AResumedBoardWithFoundFieldsHasEveryScriptAtTheEntry)
{
    RunOpening(Enter(5));
    host->GetStateManager().Stop();
    host->GetStateManager().ReleasePendingAndPrevious();
    main.reset();
    std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard(Picture(15));
    board->GetSettings().TotalTime = 300;
    board->GetField(0, 0)->SetMark(NoNo::TFieldMark::Gem);
    auto screen = std::make_shared<NoNo::S41_Regular>(nullptr, board, true);
    main = testsupport::MakeAroundScreen(screen);
    host->GetStateManager().Start(main);
    ApplySwitch();
    EXPECT_TRUE(NoNo::GetDeferredScripts(*board).empty());
    ExpectEveryScriptLoaded(*screen);
}

} // namespace
