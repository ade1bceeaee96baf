// A collapse run on the game host: the lines a sprung trap completes collapse once the trap's effects
// have played, not under them.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/game/play/rules/PlayTestSupport.h"

namespace {

using CollapseAfterTrapOnHostTest = playscreentest::TGameHostTest;

TEST_F(CollapseAfterTrapOnHostTest, TheLinesQueuedWhenATrapSpringsCollapseOnceItsEffectsHavePlayed)
{
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    auto main = StartArcadeRun({"##.###", "####.#", "#.####", "######", ".#####", "###.##"});
    auto& collapse = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    NoNo::TCollapsePlay& play = collapse.GetCollapsePlay();
    NoNo::TBoard& board = collapse.GetBoard();
    ASSERT_FALSE(play.IsRunOver());

    // A line waits in the queue as the trap springs (the run's own lines depend on its random board).
    int32_t trapX = -1, trapY = -1;
    for (int32_t y = 0; y < board.GetHeight() && trapX < 0; ++y)
        for (int32_t x = 0; x < board.GetWidth() && trapX < 0; ++x)
            if (!board.GetField(x, y)->IsGem() && board.GetField(x, y)->GetMark() == NoNo::TFieldMark::Covered) {
                trapX = x;
                trapY = y;
            }
    ASSERT_GE(trapX, 0) << "the board has a covered trap";
    const std::shared_ptr<NoNo::TBoardField> trap = board.GetField(trapX, trapY);
    play.QueueLine(true, trapY == 0 ? 1 : 0);
    playtest::PlayField(play, board, trapX, trapY, false);
    ASSERT_NE(trap->GetMark(), NoNo::TFieldMark::Covered) << "the trap sprang";

    EXPECT_FALSE(play.GetQueue().IsEmpty()) << "nothing collapses while the trap goes off";
    host->RunFramesFor(300, false);
    EXPECT_FALSE(play.GetQueue().IsEmpty()) << "nor while its effects still play";
    ASSERT_TRUE(RunFramesUntilMishapOver(collapse)) << "the trap's effects end";
    EXPECT_EQ(play.GetProgress().trapsTriggered, 1);
    EXPECT_TRUE(play.GetQueue().IsEmpty()) << "the line collapsed once they had";
    host->RunFramesFor(3000, false);
    EXPECT_FALSE(play.IsGameOver()) << "and the board takes clicks again";
}

} // namespace
