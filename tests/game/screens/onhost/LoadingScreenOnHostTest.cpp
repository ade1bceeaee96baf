// The loading screen on the real game host with the game's data and the fake frame clock: the main
// loop's frames paint the pictures one script at a time, then hold it up for its least time before
// it hands over, unless something else (the game's end) came first.
#include <gtest/gtest.h>
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/host/AbstractTransition.h"
#include "engine/host/PlayTransition.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResManager.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/S0_LoadingResources.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

class LoadingScreenOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    LoadingScreenOnHostTest() : THostOnFakeClockTest("loadingscreen-home") {}

    // Without a screen transition: a transition plays on SDL's ticks, which only the frames move here.
    void SetUp() override
    {
        GFX::SetDefaultTransition(nullptr);
        StartHost("Software\\velmoor\\loadingscreentest", {"resources-loadingwindow.krc"});
    }
    void TearDown() override
    {
        StopHost();
        GFX::SetDefaultTransition(nullptr);
    }

    // The main loop's frames until a switch is asked for, at most the limit on the frame clock.
    void FramesUntilSwitch(uint32_t limitMs)
    {
        const uint32_t start = menutest::GetFakeTicks();
        while (!Manager().HasPendingSwitch() && menutest::GetFakeTicks() - start < limitMs)
            host->DoFrame(false, true, false);
    }

    std::shared_ptr<TAbstractState> Current() { return Manager().GetCurrentState(); }

    // How many of the loading screen's scripts have their pictures registered.
    static std::size_t Painted()
    {
        const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
        const auto& scripts = NoNo::S0_LoadingResources::kPaintedScripts;
        return std::size_t(std::count_if(scripts.begin(), scripts.end(), [&](const char* script) {
            return resources->GetScriptScale(script).has_value();
        }));
    }

    static int32_t BarValue(const NoNo::S0_LoadingResources& loading)
    {
        return dynamic_cast<GFX::TProgressBar&>(*loading.GetScreen()->FindByTag("loadingprogressbar")).GetValue();
    }
};

TEST_F(LoadingScreenOnHostTest, TheFramesHoldTheWindowItsLeastTimeThenItHandsOver)
{
    auto successor = std::make_shared<NoNo::TEngineTestScreen>();
    auto loading = std::make_shared<NoNo::S0_LoadingResources>(successor);
    const uint32_t before = menutest::GetFakeTicks();
    Manager().Start(loading);
    ApplySwitch();
    // Entering returns once the pictures are built; nothing has been handed over yet.
    const uint32_t entered = menutest::GetFakeTicks();
    ASSERT_EQ(Current(), loading);
    ASSERT_FALSE(Manager().HasPendingSwitch());

    FramesUntilSwitch(2 * NoNo::S0_LoadingResources::kMinimumMilliseconds);
    ASSERT_TRUE(Manager().HasPendingSwitch());
    EXPECT_GE(menutest::GetFakeTicks() - before, uint32_t(NoNo::S0_LoadingResources::kMinimumMilliseconds));
    EXPECT_LE(menutest::GetFakeTicks() - entered, uint32_t(NoNo::S0_LoadingResources::kMinimumMilliseconds) + 10);
    // The successor comes with a fade.
    ASSERT_NE(GFX::GetDefaultTransition(), nullptr);
    EXPECT_EQ(GFX::GetDefaultTransition()->GetDurationMilliseconds(), 800);
    GFX::SetDefaultTransition(nullptr);
    ApplySwitch();
    EXPECT_EQ(Current(), successor);
}

// The game's end asked for while the window is held goes first, whether its switch is taken before
// the hold ends or still waits then: the loading screen never hands over afterwards.
TEST_F(LoadingScreenOnHostTest, AScreenThatCameFirstIsNotReplacedByTheSuccessor)
{
    struct Case
    {
        const char* name;
        bool takenAtOnce;
    };
    const Case cases[] = {{"taken before the hold ends", true}, {"still waiting when the hold ends", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loading = std::make_shared<NoNo::S0_LoadingResources>(std::make_shared<NoNo::TEngineTestScreen>());
        if (Current() == nullptr)
            Manager().Start(loading);
        else
            Current()->ChangeState(loading);
        ApplySwitch();
        ASSERT_EQ(Current(), loading);
        host->RunFramesFor(1000, false);
        auto farewell = std::make_shared<NoNo::TEngineTestScreen>();
        loading->ChangeState(farewell);
        if (c.takenAtOnce)
            ApplySwitch();
        host->RunFramesFor(NoNo::S0_LoadingResources::kMinimumMilliseconds, false);
        ApplySwitch();
        ASSERT_EQ(Current(), farewell);
        FramesUntilSwitch(2 * NoNo::S0_LoadingResources::kMinimumMilliseconds);
        EXPECT_FALSE(Manager().HasPendingSwitch());
        EXPECT_EQ(Current(), farewell);
    }
}

// Between two scripts the main loop gets its frame: the bar is drawn where the last script left it,
// and whatever came meanwhile is answered before the next script begins.
TEST_F(LoadingScreenOnHostTest, ThePicturesArePaintedOneScriptAFrame)
{
    auto loading = std::make_shared<NoNo::S0_LoadingResources>(std::make_shared<NoNo::TEngineTestScreen>());
    Manager().Start(loading);
    ApplySwitch();
    // The entry shows the window and paints nothing yet.
    ASSERT_EQ(Current(), loading);
    EXPECT_TRUE(loading->IsPainting());
    EXPECT_EQ(Painted(), 0u);
    EXPECT_EQ(BarValue(*loading), 0);
    int32_t bar = 0;
    for (std::size_t frame = 1; frame <= NoNo::S0_LoadingResources::kPaintedScripts.size(); ++frame) {
        SCOPED_TRACE(NoNo::S0_LoadingResources::kPaintedScripts[frame - 1]);
        host->DoFrame(false, true, false);
        EXPECT_EQ(Painted(), frame);
        EXPECT_GT(BarValue(*loading), bar);
        bar = BarValue(*loading);
        EXPECT_FALSE(Manager().HasPendingSwitch());
    }
    EXPECT_FALSE(loading->IsPainting());
    FramesUntilSwitch(2 * NoNo::S0_LoadingResources::kMinimumMilliseconds);
    EXPECT_TRUE(Manager().HasPendingSwitch());
}

// The window closed, or the game asked to end, between two scripts: the next frame paints no further
// script and hands over to nothing; the host's main loop ends after that frame.
TEST_F(LoadingScreenOnHostTest, AQuitWhilePaintingIsAnsweredAtTheNextFrame)
{
    struct Case
    {
        const char* name;
        std::function<void(GFX::TSDLGameBase&)> quit;
    };
    const Case cases[] = {
        {"the window closed",
         [](GFX::TSDLGameBase& game) {
             SDL_Event event{};
             event.type = SDL_QUIT;
             ASSERT_EQ(SDL_PushEvent(&event), 0);
             game.ProcessEvents();
         }},
        {"the game asked to end", [](GFX::TSDLGameBase& game) { game.Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (host->IsQuitRequested()) {
            StopHost();
            SetUp();
        }
        auto loading = std::make_shared<NoNo::S0_LoadingResources>(std::make_shared<NoNo::TEngineTestScreen>());
        Manager().Start(loading);
        ApplySwitch();
        host->DoFrame(false, true, false);
        host->DoFrame(false, true, false);
        ASSERT_EQ(Painted(), 2u);
        c.quit(*host);
        ASSERT_TRUE(host->IsQuitRequested());
        for (int frame = 0; frame < 50; ++frame)
            host->DoFrame(false, true, false);
        EXPECT_EQ(Painted(), 2u);
        EXPECT_FALSE(Manager().HasPendingSwitch());
        EXPECT_EQ(Current(), loading);
    }
}

} // namespace
