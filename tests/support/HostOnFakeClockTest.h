#pragma once

#include <gtest/gtest.h>
#include <wx/init.h>

#include <SDL/SDL.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/Blitter.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/SettledPixelRoutines.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace menutest {

// The real game host on the dummy video driver, in a private home whose XDG folders are redirected,
// with the game's data folder (MARROWDALE_GAME_DATA_DIR of the test target) and a frame clock that
// the host's frame ticks move on: the base of the tests that play screens on the host.
class THostOnFakeClockTest : public ::testing::Test
{
protected:
    explicit THostOnFakeClockTest(const std::string& homeTag) : m_home(homeTag) {}

    // Creates the host under the registry key and builds the scripts at the surface's scale; each
    // frame moves the clock on by what `step` says (10 ms without one).
    void StartHost(const std::string& registryKey, const std::vector<const char*>& scripts,
                   std::function<uint32_t()> step = nullptr)
    {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string path = m_home.Path() + variable;
            std::filesystem::create_directories(path);
            m_environment.push_back(std::make_unique<testsupport::ScopedEnvironment>(variable, path));
        }
        std::vector<std::string> only;
        if (m_boardPicturesFromScratch)
            only.assign(scripts.begin(), scripts.end());
        m_sharedCache = std::make_unique<testsupport::TSharedGraphicsCache>(m_home.Path() + "XDG_CACHE_HOME", "", only);
        SetFakeTicks(1000);
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        testsupport::SettlePixelRoutines(registryKey);
        host = std::make_unique<GFX::TSDLGameBase>(registryKey);
        host->EnableDrawing();
        GFX::ResetScreenDepth();
        boxes.Clear();
        host->ConnectFrameListener(&m_clockListener, [step] { AdvanceFakeTicks(step ? step() : 10); });
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : scripts)
            ASSERT_FLOAT_EQ(host->BuildResources(script, false, scale, nullptr, false), scale) << script;
    }

    // Takes the host down with every state it still holds, then SDL and the toolkit.
    void StopHost()
    {
        host.reset();
        GFX::CollectDeferredStates();
        GFX::TBlitter::DeleteObsoleteBlitters();
        SDL_Quit();
        m_toolkit.reset();
        m_sharedCache.reset();
    }

    GFX::TMenuStateManager& Manager() { return host->GetStateManager(); }
    void ApplySwitch() { host->ApplyPendingStateSwitch(Manager()); }

    // A whole left click at the middle of where the blitter stands now, each event handled as it comes.
    void ClickWholeOn(GFX::TBlitter& blitter)
    {
        blitter.AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyRect rect = blitter.GetCurrentRect();
        for (SDL_Event& event :
             testsupport::LeftClickEvents(rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2)) {
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            host->ProcessEvents();
        }
    }

    // First, so it hears the boxes of the host going too.
    testsupport::TRecordedMessageBoxes boxes;
    testsupport::TempFolder m_home;
    std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> m_environment;
    testsupport::ScopedEnvironment m_dataFolder{"MARROWDALE_DATA_DIR", std::string(MARROWDALE_GAME_DATA_DIR "/")};
    std::unique_ptr<wxInitializer> m_toolkit;
    // After the host: it goes only when the host has written its cache.
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_sharedCache;
    std::unique_ptr<GFX::TSDLGameBase> host;
    GFX::TTrackableListener m_clockListener;
    // Tests that count what a board builds start with the pictures of the scripts built at the start
    // alone: the board's, shared at whatever scale a test before left them, would be a scale met before.
    bool m_boardPicturesFromScratch = false;
};

} // namespace menutest
