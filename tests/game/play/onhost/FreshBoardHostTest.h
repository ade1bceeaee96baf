#pragma once

// A quest level of a chosen board size on the real game host, its board's pictures built from scratch:
// what the tests of a fresh board's scripts (built at its entry, or left for later) start from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"

namespace playscreentest {

class TFreshBoardHostTest : public TGameHostTest
{
protected:
    TFreshBoardHostTest() { m_boardPicturesFromScratch = true; }

    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A square picture of the side: a field is filled where (x + 2y) mod 7 < 3.
    static bool Filled(int32_t x, int32_t y) { return (x + 2 * y) % 7 < 3; }
    static std::vector<std::string> Picture(int32_t side)
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < side; ++y) {
            std::string row;
            for (int32_t x = 0; x < side; ++x)
                row += Filled(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    // The level of the picture entered, the one before left: its first frame is shown, none after it has run.
    NoNo::S41_Regular& Enter(int32_t side)
    {
        if (!progress) {
            progress = PlayerAda(m_home.Path());
            progress->GetCurrentProfile()->currentLevel = 40;
            progress->GetCurrentProfile()->levelsSolved = 40;
        }
        Leave();
        main = testsupport::MakeQuestLevel(SaveQuestLevel(Picture(side), 40));
        host->GetStateManager().Start(main);
        ApplySwitch();
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    void Leave()
    {
        if (!main)
            return;
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
    }

    void RunOpening(NoNo::S41_Regular& play)
    {
        testsupport::RunFramesWhile(
            *host, [&play] { return NoNo::TBoardView(play.GetBoard()).IsPlaying(); }, true);
    }

    void Click(NoNo::S41_Regular& play, int32_t x, int32_t y)
    {
        const GFX::TMyPoint centre = LayoutOf(play.GetBoard()).GetFieldCentre(x, y);
        play.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
        play.GetPlay().OnMouseUp();
    }

    static std::vector<std::string> Names(const std::vector<NoNo::TBoardScriptLoad>& loads)
    {
        std::vector<std::string> names;
        for (const NoNo::TBoardScriptLoad& load : loads)
            names.push_back(load.script);
        return names;
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

} // namespace playscreentest
