// The second tutorial's first board made ready ahead, as the opening story does while it is read, on
// the real game host: a step fits the scale, each later step loads one script, and the tutorial that
// comes after loads and builds nothing more before its board is on the screen.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Service.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/ProgressHost.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "game/play/tutorial/TutorialBoardPreparation.h"
#include "tests/game/play/tutorial/onhost/TutorialHostTest.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

class TutorialBoardAheadTest : public tutorscreentest::TTutorialHostTest
{
protected:
    TutorialBoardAheadTest() : TTutorialHostTest("tutorialahead-home", "Software\\velmoor\\tutorialaheadtest") {}

    // The scripts loaded so far: the builder writes a line to the main log for each, built or not.
    static int LoadedScripts()
    {
        TMainLogFile* log = TMainLogFile::GetSingleton();
        if (log == nullptr)
            return -1;
        log->Flush();
        std::ifstream in(log->GetPath());
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("building ", 0) == 0)
                ++count;
        return count;
    }

    // The first part of the two-part tutorial, entered and run until its board has come in.
    NoNo::S13_Tutorial_2_Interactive& EnterTutorial()
    {
        main = std::make_shared<NoNo::S14_RealTutorial>(0);
        Manager().Start(main);
        ApplySwitch();
        host->RunFramesFor(2500, false);
        return dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*main->GetPlaySubState());
    }

    static bool EveryFieldShown(NoNo::TBoard& board)
    {
        for (int32_t x = 0; x < board.GetWidth(); ++x)
            for (int32_t y = 0; y < board.GetHeight(); ++y)
                if (Sprite(*board.GetField(x, y)).GetBlitter() == nullptr)
                    return false;
        return true;
    }
};

TEST_F(TutorialBoardAheadTest, TheBoardMadeReadyAheadComesWithoutLoadingAnything)
{
    NoNo::TTutorialBoardPreparation preparation(
        NoNo::S13_Tutorial_2_Interactive::FirstBoardFile(NoNo::TTutorialKind::TwoPart));
    GFX::TCompositeBlitter& page = *host->GetBlitManager();
    ASSERT_TRUE(preparation.Step(page)) << "the scale fitted, scripts left to load";
    std::vector<NoNo::TBoardScriptLoad> pending = preparation.GetPending();
    ASSERT_FALSE(pending.empty());
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const int before = LoadedScripts();
        EXPECT_EQ(preparation.Step(page), i + 1 < pending.size()) << pending[i].script;
        EXPECT_EQ(LoadedScripts(), before + 1) << "one script a step: " << pending[i].script;
    }
    EXPECT_TRUE(preparation.IsDone());
    EXPECT_FALSE(preparation.Step(page)) << "a finished preparation does nothing more";
    EXPECT_TRUE(control.cursors.empty()) << "the page keeps its cursor";

    const int loaded = LoadedScripts();
    ASSERT_GT(loaded, 0) << "the main log counts the loads";
    const uint64_t built = Builder().GetBuiltScriptCount();
    NoNo::S13_Tutorial_2_Interactive& tutorial = EnterTutorial();
    EXPECT_TRUE(EveryFieldShown(tutorial.GetBoard()));
    EXPECT_EQ(LoadedScripts(), loaded) << "the tutorial's board loads nothing again";
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "nothing is built twice";
}

TEST_F(TutorialBoardAheadTest, WithoutPreparationTheTutorialLoadsItsBoardItself)
{
    const int loaded = LoadedScripts();
    NoNo::S13_Tutorial_2_Interactive& tutorial = EnterTutorial();
    EXPECT_TRUE(EveryFieldShown(tutorial.GetBoard()));
    EXPECT_GT(LoadedScripts(), loaded);
}

TEST_F(TutorialBoardAheadTest, TheTutorialLoadsTheTilesOfItsColoursAndOfTheDemonstrationsGemsOnly)
{
    NoNo::TTutorialBoardPreparation preparation(
        NoNo::S13_Tutorial_2_Interactive::FirstBoardFile(NoNo::TTutorialKind::TwoPart));
    ASSERT_TRUE(preparation.Step(*host->GetBlitManager()));
    std::vector<std::string> colours;
    for (const NoNo::TBoardScriptLoad& load : preparation.GetPending())
        if (load.tolerance > 0.0f)
            colours.push_back(load.script);
    std::sort(colours.begin(), colours.end());
    // The board's gems are brown and dark green; the demonstrations write red ones.
    const std::vector<std::string> expected = {"board-brown-processed.krc", "board-dgreen-processed.krc",
                                               "board-red-processed.krc"};
    EXPECT_EQ(colours, expected);
}

} // namespace
