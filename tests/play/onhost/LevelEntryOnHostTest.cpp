// A level entered on the real game host: when the board is drawn and when it begins to take clicks.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/model/BoardPictures.h"
#include "tests/play/onhost/GameHostTest.h"
#include "tests/support/LeftClickEvents.h"

namespace {

int64_t NowMs()
{
    return GFX::TMyTime::Ratio(GFX::TMyTime::Now(), GFX::TMyTime::FromMilliseconds(1));
}

class LevelEntryOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // The state lets go of its board's pictures while the screen that holds them still stands.
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A player who has come as far as quest level 40.
    void StartPlayerAtLevel40()
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->GetCurrentProfile()->currentLevel = 40;
        progress->GetCurrentProfile()->levelsSolved = 40;
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    GFX::TTrackableListener m_watch;
};

// Starts without the board pictures earlier tests built, so what a level entry builds can be counted.
class LevelEntryWithoutBoardPicturesTest : public LevelEntryOnHostTest
{
protected:
    LevelEntryWithoutBoardPicturesTest() { m_boardPicturesFromScratch = true; }
};

} // namespace

// The board sweeps in and takes no clicks while it does (a click made then is dropped); it takes
// them as soon as its last tile has landed, not a wait longer.
TEST_F(LevelEntryOnHostTest, TheBoardTakesClicksOnceItsOpeningSweepHasLanded)
{
    StartPlayerAtLevel40();
    const std::vector<std::string> picture = {"#.#.#.#.#.", ".########.", "##########", "#.#.#.#.#.", "#........#",
                                              "#.#.#.#.#.", ".########.", "##########", "#.#.#.#.#.", "#........#"};
    main = std::make_shared<NoNo::S40_GameMain>(SaveQuestLevel(picture, 40));
    auto* play = dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get());
    ASSERT_NE(play, nullptr);

    struct TFrame
    {
        int64_t ms = 0;
        bool held = false;
        bool sweeping = false;
    };
    std::vector<TFrame> frames;
    std::optional<int64_t> shown;
    bool clicked = false;
    host->ConnectFrameListener(&m_watch, [&] {
        NoNo::TBoard& shownBoard = play->GetBoard();
        if (shownBoard.GetWidth() == 0 || Sprite(*shownBoard.GetField(0, 0)).GetBlitter() == nullptr)
            return;
        if (!shown)
            shown = NowMs();
        bool sweeping = false;
        shownBoard.ForEachField(
            [&sweeping](const auto& field) { sweeping = sweeping || Sprite(*field).IsAnimating(); });
        frames.push_back({NowMs(), play->GetPlay().IsGameOver(), sweeping});
        if (sweeping && !clicked) {
            clicked = true;
            const GFX::TMyPoint centre = shownBoard.GetLayout().GetFieldCentre(0, 0);
            for (SDL_Event& click : testsupport::LeftClickEvents(centre.x, centre.y))
                SDL_PushEvent(&click);
        }
    });
    host->GetStateManager().Start(main);
    ApplySwitch();
    const int64_t accepted = NowMs();

    EXPECT_FALSE(play->GetPlay().IsGameOver()) << "the board takes clicks once it is entered";
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(play->GetBoard().HasMarkedFields()) << "a click made during the sweep is dropped";
    int64_t lastSweeping = *shown;
    for (const TFrame& frame : frames)
        if (frame.sweeping) {
            EXPECT_TRUE(frame.held) << "a click at " << frame.ms - *shown << " ms would land on a sweeping board";
            lastSweeping = frame.ms;
        }
    // 10 x 10: 20 diagonals 60 ms apart, the last tile's 350 ms on top.
    EXPECT_GE(lastSweeping - *shown, 19 * 60);
    // One wait step (50 ms) and a frame or two after the last tile landed, never the board's 2 s limit.
    EXPECT_LE(accepted - lastSweeping, 120);
}

// A level of a board size played before, but not last, draws its board from the pictures the
// graphics cache kept for that size's scale: nothing is built again.
TEST_F(LevelEntryWithoutBoardPicturesTest, ABoardSizePlayedBeforeBuildsNoPictures)
{
    StartPlayerAtLevel40();
    const std::vector<std::string> small = {"#.#.#", ".###.", "#####", "#.#.#", "#...#"};
    std::vector<std::string> large;
    for (int y = 0; y < 15; ++y) {
        std::string row;
        for (int x = 0; x < 15; ++x)
            row += (x + 2 * y) % 7 < 3 ? '#' : '.';
        large.push_back(row);
    }
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    ASSERT_NE(builder, nullptr);
    // Enters the level, lets it become playable and leaves it again; the board scale it was drawn at.
    const auto enter = [this](const std::vector<std::string>& picture) {
        main = std::make_shared<NoNo::S40_GameMain>(SaveQuestLevel(picture, 40));
        host->GetStateManager().Start(main);
        ApplySwitch();
        auto* play = dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get());
        EXPECT_TRUE(play != nullptr && !play->GetPlay().IsGameOver());
        const float scale = NoNo::TBoardView::SharedScales().board;
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
        return scale;
    };
    const float smallScale = enter(small);
    const uint64_t afterSmall = builder->GetBuiltScriptCount();
    const float largeScale = enter(large);
    ASSERT_NE(smallScale, largeScale);
    EXPECT_GT(builder->GetBuiltScriptCount(), afterSmall) << "the larger board's scale is built once";
    const uint64_t built = builder->GetBuiltScriptCount();
    EXPECT_EQ(enter(small), smallScale);
    EXPECT_EQ(builder->GetBuiltScriptCount(), built);
}
