// The main menu on the real game host with the game's data and the fake frame clock: how soon a box
// opens over it while the professor is up.
#include <gtest/gtest.h>
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-pages.krc"};

class MainMenuOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    MainMenuOnHostTest() : THostOnFakeClockTest("mainmenu-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\mainmenutest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        NoNo::StartNewGameRun();
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    }

    void TearDown() override
    {
        host.reset();
        GFX::CollectDeferredStates();
        progress.reset();
        NoNo::StartNewGameRun();
        SDL_Quit();
        m_toolkit.reset();
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
};

// The first visit of a run: the professor has risen to greet the player. A click on Options opens
// the box in the frame the click comes in, the professor walking off behind it, instead of after
// his walk.
TEST_F(MainMenuOnHostTest, TheFirstOptionsClickOpensTheBoxInTheFrameItComesIn)
{
    progress->AddProfile("Ada");
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    Manager().Start(menu);
    ApplySwitch();
    host->RunFramesFor(2000, false);
    GFX::TBlitter* professor = menu->GetBlitter("prof");
    const int32_t bottom = host->GetScreenSurface()->GetHeight();
    ASSERT_LT(professor->GetPosition().y, bottom) << "he greets the player";

    // The first frame that shows the box: when it comes, and where the professor stands then.
    std::optional<uint32_t> boxFrameAt;
    int32_t professorYThen = 0;
    GFX::TTrackableListener watcher;
    host->ConnectFrameListener(&watcher, [&] {
        auto* box = dynamic_cast<NoNo::S2_Options*>(Manager().GetCurrentState().get());
        if (!boxFrameAt && box != nullptr && box->GetScreen() != nullptr) {
            boxFrameAt = menutest::GetFakeTicks();
            professorYThen = professor->GetPosition().y;
        }
    });
    const uint32_t clickAt = menutest::GetFakeTicks();
    ClickWholeOn(*menu->GetBlitter("options"));
    // The main loop applies the switch right after the pump that brought the click.
    ApplySwitch();
    ASSERT_NE(dynamic_cast<NoNo::S2_Options*>(Manager().GetCurrentState().get()), nullptr);
    ASSERT_TRUE(boxFrameAt.has_value());
    EXPECT_LE(*boxFrameAt - clickAt, 10u) << "the box waited for the professor";
    EXPECT_LT(professorYThen, bottom) << "he walks off while the box opens";

    // His walk ends at the bottom edge.
    host->RunFramesFor(1600, false);
    EXPECT_GE(professor->GetPosition().y, bottom) << "he has walked off";
}

// His rise when he greets and his walk off when a box opens are one pass each: once at the end of
// the way he stays there, never starting the way again.
TEST_F(MainMenuOnHostTest, HisRiseAndHisWalkOffEachGoTheirWayOnce)
{
    progress->AddProfile("Ada");
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    std::vector<int32_t> heights;
    GFX::TTrackableListener watcher;
    GFX::TBlitter* professor = nullptr;
    host->ConnectFrameListener(&watcher, [&] {
        if (professor != nullptr)
            heights.push_back(professor->GetPosition().y);
    });
    Manager().Start(menu);
    ApplySwitch();
    professor = menu->GetBlitter("prof");
    const int32_t bottom = host->GetScreenSurface()->GetHeight();
    // Turns of the way: a frame that goes back towards where he came from.
    const auto turns = [&heights](bool rising) {
        int count = 0;
        for (std::size_t i = 1; i < heights.size(); ++i)
            if (rising ? heights[i] > heights[i - 1] : heights[i] < heights[i - 1])
                ++count;
        return count;
    };
    host->RunFramesFor(2000, false);
    ASSERT_LT(professor->GetPosition().y, bottom) << "he greets the player";
    EXPECT_EQ(turns(true), 0) << "his rise starts again from the bottom";

    heights.clear();
    ClickWholeOn(*menu->GetBlitter("options"));
    ApplySwitch();
    host->RunFramesFor(2000, false);
    EXPECT_GE(professor->GetPosition().y, bottom) << "he has walked off";
    EXPECT_EQ(turns(false), 0) << "his walk off starts again from the top";
}

} // namespace
