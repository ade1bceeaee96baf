// A quest level of a board size not met before: the board is shown with the scripts its sweep shows
// (the covered tiles, the hint numbers); the others are built a short step a frame while it sweeps in
// and after it, and whatever is about to show their pictures earlier has them built at once. On the real game host with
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
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/LevelPlayView.h"
#include "game/play/rules/ToolBox.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/FreshBoardHostTest.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"

namespace {

class DeferredEntryScriptsOnHostTest : public playscreentest::TFreshBoardHostTest
{
protected:
    // Every script of the board's looks is there at the board's scale.
    static void ExpectEveryScriptLoaded(NoNo::S41_Regular& play)
    {
        const NoNo::TBoardView view(play.GetBoard());
        for (const NoNo::TBoardScriptLoad& load :
             view.VisualScripts(NoNo::TBoardView::SharedScales().board, play.GetBoardKind()))
            EXPECT_TRUE(view.HasLoaded(load)) << load.script;
    }

    static GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }
};

TEST_F(DeferredEntryScriptsOnHostTest, TheScriptsTheSweepDoesNotShowAreBuiltOnTheFramesAfterTheEntry)
{
    RunOpening(Enter(5));
    const uint64_t builtBefore = Builder().GetBuiltScriptCount();
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    const float smallScale = NoNo::TBoardView::SharedScales().board;

    NoNo::S41_Regular& play = Enter(15);
    ASSERT_NE(NoNo::TBoardView::SharedScales().board, smallScale) << "a board size of a scale of its own";
    const std::vector<NoNo::TBoardScriptLoad> later = NoNo::GetDeferredScripts(play.GetBoard());
    const std::vector<std::string> unseen = {
        "board-red-processed.krc", "board-empty-processed.krc", "gems.krc",
        "bonusfonts.krc",          "board-particles.krc",       "gem-fragments.krc"};
    EXPECT_EQ(Names(later), unseen) << "the board's one colour, red, shows only on fields uncovered; the rest in "
                                       "the order a player's first moves show them";
    const uint64_t builtAtEntry = Builder().GetBuiltScriptCount() - builtBefore;
    EXPECT_GT(builtAtEntry, 0u) << "the tiles at the new scale";
    EXPECT_TRUE(play.GetPlay().IsGameOver()) << "the board sweeps in and takes no input yet";

    RunOpening(play);
    EXPECT_FALSE(play.GetPlay().IsGameOver()) << "the board takes input when its sweep has landed";
    testsupport::RunFramesWhile(
        *host, [&play] { return !NoNo::GetDeferredScripts(play.GetBoard()).empty(); }, true,
        testsupport::kBuiltAheadLimitMs);
    EXPECT_TRUE(NoNo::GetDeferredScripts(play.GetBoard()).empty());
    ExpectEveryScriptLoaded(play);
    EXPECT_GE(Builder().GetScaleAhead().GetScalesBuiltAhead() - aheadBefore, 1u) << "built on the frames";
    // A scale another test's run has kept in the shared cache meanwhile is loaded without building.
    EXPECT_LE(Builder().GetBuiltScriptCount() - builtBefore + Builder().GetScaleAhead().GetScalesBuiltAhead() -
                  aheadBefore,
              builtAtEntry + unseen.size())
        << "each script built once at most, at the entry or on the frames after it";
}

// Whatever is about to show a deferred script's pictures before the frames have built them has that
// script built at once (and only that one); a developer key has them all built, a level left none.
TEST_F(DeferredEntryScriptsOnHostTest, APictureAskedForEarlyIsBuiltAtOnce)
{
    using TAsk = std::function<void(NoNo::S41_Regular & play, NoNo::TBoardField & gem)>;
    struct Case
    {
        const char* name;
        int32_t side;
        TAsk ask;
        // Scripts that must be loaded at the board's scale after it (others its pictures bring
        // along may be too); none: every one of them.
        std::vector<std::string> loaded;
    };
    const auto view = [](NoNo::S41_Regular& play) -> NoNo::ILevelPlayView& { return play.GetPlay().GetView(); };
    const Case cases[] = {
        {"a gem uncovered",
         16,
         [](NoNo::S41_Regular& play, NoNo::TBoardField& gem) {
             auto* looks = dynamic_cast<NoNo::TBoardVisuals*>(play.GetBoard().GetLooks());
             ASSERT_NE(looks, nullptr);
             looks->AnimateUncoverGem(gem, GFX::TMyTime::Now(), nullptr, 0);
         },
         {"gems.krc", "board-red-processed.krc", "board-empty-processed.krc"}},
        {"a gem broken",
         17,
         [view](NoNo::S41_Regular& play, NoNo::TBoardField& gem) { view(play).GemBroken(gem, 3); },
         {"gem-fragments.krc", "board-particles.krc"}},
        {"points floating",
         18,
         [view](NoNo::S41_Regular& play, NoNo::TBoardField& gem) { view(play).ScoreChanged(120, &gem); },
         {"bonusfonts.krc"}},
        {"particles emitted",
         19,
         [view](NoNo::S41_Regular& play, NoNo::TBoardField& gem) { view(play).OwlRevealed(gem); },
         {"board-particles.krc"}},
        {"a colour tile drawn",
         20,
         [](NoNo::S41_Regular&, NoNo::TBoardField& gem) { gem.SetMark(NoNo::TFieldMark::Gem); },
         {"board-red-processed.krc", "board-empty-processed.krc"}},
        {"a developer key (the board shown again)",
         21,
         [this](NoNo::S41_Regular&, NoNo::TBoardField&) {
             // The hidden word's letters are keys of no developer action before it is complete.
             host->SetHiddenWord("plumtreegold", "appear2.ogg");
             for (const char letter : std::string("plumtreegold"))
                 Press(letter);
             ASSERT_TRUE(host->GetInput().GetHiddenWord().WasFound());
             Press('k');
         },
         {}},
    };
    RunOpening(Enter(5));
    for (const Case& c : cases) {
        NoNo::S41_Regular& play = Enter(c.side);
        const std::vector<NoNo::TBoardScriptLoad> before = NoNo::GetDeferredScripts(play.GetBoard());
        ASSERT_FALSE(before.empty()) << c.name;
        c.ask(play, *play.GetBoard().GetField(0, 0));
        const std::vector<std::string> pending = Names(NoNo::GetDeferredScripts(play.GetBoard()));
        if (c.loaded.empty()) {
            EXPECT_TRUE(pending.empty()) << c.name;
            ExpectEveryScriptLoaded(play);
            continue;
        }
        for (const NoNo::TBoardScriptLoad& load : before) {
            if (std::find(c.loaded.begin(), c.loaded.end(), load.script) == c.loaded.end())
                continue;
            EXPECT_TRUE(NoNo::TBoardView(play.GetBoard()).HasLoaded(load)) << c.name << ": " << load.script;
            EXPECT_EQ(std::find(pending.begin(), pending.end(), load.script), pending.end())
                << c.name << ": " << load.script;
        }
        EXPECT_FALSE(pending.empty()) << c.name << ": the scripts nothing showed yet still wait for the frames";
    }
}

// A level left before its scripts are built takes none of them along: nothing is left pending and
// nothing more is built on the frames after it.
TEST_F(DeferredEntryScriptsOnHostTest, ALevelLeftGivesItsDeferredScriptsUp)
{
    RunOpening(Enter(5));
    NoNo::S41_Regular& play = Enter(22);
    const std::vector<NoNo::TBoardScriptLoad> before = NoNo::GetDeferredScripts(play.GetBoard());
    ASSERT_FALSE(before.empty());
    const uint64_t built = Builder().GetBuiltScriptCount();
    const uint64_t ahead = Builder().GetScaleAhead().GetScalesBuiltAhead();
    host->GetStateManager().Stop();
    EXPECT_TRUE(NoNo::GetDeferredScripts(play.GetBoard()).empty());
    host->GetStateManager().ReleasePendingAndPrevious();
    main.reset();
    host->RunFramesFor(500, false);
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built);
    EXPECT_EQ(Builder().GetScaleAhead().GetScalesBuiltAhead(), ahead);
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

// Pictures of a fresh board's first moves at a new scale (MARROWDALE_SCREENSHOT_DIR): gems turning
// over with their points rising, then a gem hammered to fragments, each with the scripts they show
// at the board's scale.
TEST_F(DeferredEntryScriptsOnHostTest, PictureOfTheFirstMovesOnAFreshBoard)
{
    RunOpening(Enter(5));
    NoNo::S41_Regular& play = Enter(15);
    RunOpening(play);
    NoNo::TBoard& shown = play.GetBoard();
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    for (const int32_t x : {0, 1, 2}) {
        const GFX::TMyPoint centre = LayoutOf(shown).GetFieldCentre(x, 0);
        play.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
        play.GetPlay().OnMouseUp();
    }
    host->RunFramesFor(300, false);
    EXPECT_EQ(play.GetPlay().GetProgress().finds, 3);
    menutest::SaveScreenshot(*host->GetScreenSurface(), "s41_fresh_board_gems-" + size);
    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    const GFX::TMyPoint gem = LayoutOf(shown).GetFieldCentre(7, 0);
    play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
    play.GetPlay().OnMouseUp();
    host->RunFramesFor(250, false);
    menutest::SaveScreenshot(*host->GetScreenSurface(), "s41_fresh_board_broken_gem-" + size);
    testsupport::RunFramesWhile(
        *host, [&play] { return !NoNo::GetDeferredScripts(play.GetBoard()).empty(); }, false,
        testsupport::kBuiltAheadLimitMs);
    ExpectEveryScriptLoaded(play);
}
