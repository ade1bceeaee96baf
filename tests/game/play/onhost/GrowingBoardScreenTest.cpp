// The growing-board modes on the real game host (dummy video driver) with the generated data set: a
// board before and after it grows, and a board with a piece fallen away. Screenshots with
// MARROWDALE_SCREENSHOT_DIR (tools/screenshots.sh runs each test in a process of its own).
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/play/states/S47_Breaking_The_Board.h"
#include "game/screens/GemCounter.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::SaveScreenshot;

using playscreentest::kDataFolder;

class GrowingBoardScreenTest : public playscreentest::TGameHostTest
{
protected:
    GrowingBoardScreenTest() { m_keepCallersCache = true; }

    // The mode's level as a quest level of a player in the first temple.
    std::shared_ptr<NoNo::S40_GameMain> StartMode(int32_t gameMode, const std::vector<std::string>& picture)
    {
        m_progress = playscreentest::PlayerAda(m_home.Path());
        m_progress->GetCurrentProfile()->currentLevel = 3;
        m_progress->GetCurrentProfile()->levelsSolved = 3;
        auto main = testsupport::MakeQuestLevel(testsupport::WriteQuestLevel(m_home.Path() + "growing.lv", 3, picture,
                                                                             testsupport::GrowingLevel(gameMode)));
        StartOnHost(main);
        return main;
    }

    // Finds a field the right way: the hand for a gem, the hammer for a cursed field.
    void Find(NoNo::TGrowingBoardState& state, int32_t x, int32_t y)
    {
        state.GetGrowingPlay().SetGameOver(false);
        playtest::PlayField(state.GetGrowingPlay(), state.GetBoard(), x, y);
    }
    void SolveBoard(NoNo::TGrowingBoardState& state)
    {
        playtest::ForEachOpenField(state.GetBoard(), [&](int32_t x, int32_t y) { Find(state, x, y); });
    }
    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }

    std::unique_ptr<NoNo::TGameProgress> m_progress;
};

const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

} // namespace

TEST_F(GrowingBoardScreenTest, TheGrowingBoardComesBackLargerAfterASolve)
{
    auto main = StartMode(2, kPicture);
    auto& state = dynamic_cast<NoNo::S43_UnterlevelMania&>(*main->GetPlaySubState());
    SaveScreenshot(*host->GetScreenSurface(), "s43_start-" + Size());
    for (int32_t board = 0; board < 4; ++board) {
        SolveBoard(state);
        host->RunFramesFor(6000, false);
        ASSERT_EQ(state.GetBoard().GetWidth(), 7 + board);
        ASSERT_EQ(state.GetGrowingPlay().GetLevelEnd(), NoNo::TLevelEnd::Running);
    }
    SaveScreenshot(*host->GetScreenSurface(), "s43_grown-" + Size());
    // A few fields into the grown board.
    for (int32_t y = 0; y < 3; ++y)
        Find(state, 0, y);
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(), "s43_playing-" + Size());
}

// A grown board repaints its pictures at a new scale. Its layer empties at once, the pile with it,
// so the pile's glows, which light on a timer, find nothing to light before the old pictures go.
TEST_F(GrowingBoardScreenTest, TheBoardsLayerEmptiesAtOnceAndItsPileGlowsNoMore)
{
    auto main = StartMode(2, kPicture);
    auto& state = dynamic_cast<NoNo::S43_UnterlevelMania&>(*main->GetPlaySubState());
    NoNo::TBoard& board = state.GetBoard();
    // Two gems found: a generated board holds at least three, so it is not yet solved.
    int32_t found = 0;
    for (int32_t y = 0; y < board.GetHeight() && found < 2; ++y)
        for (int32_t x = 0; x < board.GetWidth() && found < 2; ++x)
            if (board.GetField(x, y)->IsGem()) {
                Find(state, x, y);
                ++found;
            }
    host->RunFramesFor(3000, false);
    ASSERT_NE(state.GetGemCounter(), nullptr);
    ASSERT_GT(state.GetGemCounter()->GetCount(), 0u);
    auto* layer = dynamic_cast<GFX::TCompositeBlitter*>(state.GetScreen()->FindByTag("jewels"));
    ASSERT_NE(layer, nullptr);
    const auto glowTicks = [&] {
        for (int32_t tick = 0; tick < 200; ++tick)
            state.OnTimer(GFX::TMyTime::Now(), NoNo::TScreenDecorations::kGlowTimer);
    };
    // The pile glows while it stands.
    const std::size_t before = layer->GetChildCount();
    glowTicks();
    ASSERT_GT(layer->GetChildCount(), before);

    state.ClearBoardLayer();
    EXPECT_EQ(layer->GetChildCount(), 0u);
    EXPECT_EQ(state.GetGemCounter(), nullptr);
    glowTicks();
    EXPECT_EQ(layer->GetChildCount(), 0u);
}

TEST_F(GrowingBoardScreenTest, BreakingTheBoardLetsTheCutOffPieceFall)
{
    auto main = StartMode(6, kPicture);
    auto& state = dynamic_cast<NoNo::S47_Breaking_The_Board&>(*main->GetPlaySubState());
    NoNo::TBoard& shown = state.GetBoard();
    // A crack down the second column cuts the first one off.
    for (int32_t y = 0; y < shown.GetHeight(); ++y)
        Find(state, 1, y);
    host->RunFramesFor(700, false);
    EXPECT_TRUE(shown.GetField(0, 0)->IsBroken());
    SaveScreenshot(*host->GetScreenSurface(), "s47_breaking-" + Size());
    host->RunFramesFor(2000, false);
    SaveScreenshot(*host->GetScreenSurface(), "s47_broken-" + Size());
    SolveBoard(state);
    host->RunFramesFor(2000, false);
    ASSERT_EQ(shown.GetWidth(), 7);
    SaveScreenshot(*host->GetScreenSurface(), "s47_grown-" + Size());
}
