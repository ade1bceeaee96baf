#pragma once

// The game host on the fake clock with the front end's scripts, a player "Ada" and a clock that moves on by
// itself, as the screens that lead into a tutorial or a level see it.

#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/ProgressHost.h"
#include "game/play/S40_GameMain.h"
#include "tests/menus/HostOnFakeClockTest.h"

namespace tutorscreentest {

inline const char* const kTutorialHostScripts[] = {"resources-loadingwindow.krc", "fonts.krc",
                                                   "resources-processed.krc",     "development-only.krc",
                                                   "resources-frontend.krc",      "game-screen.krc"};

// The game control as far as these screens reach it: the cursors they ask for.
class TQuietControl : public GFX::IGameControl, public NoNo::IProgressHost
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string& name) override { cursors.push_back(name); }
    std::string GetPlayerName() const override { return "Ada"; }
    std::shared_ptr<GFX::TConnection> ConnectSecondListener(GFX::TTrackableListener*, std::function<void()>) override
    {
        return nullptr;
    }
    bool IsWindowActive() const override { return true; }
    GFX::TMyTime GetLastInputTime() const override { return GFX::TMyTime::Now(); }
    void OpenPlayerLog() override {}
    void WritePlayerLog(const std::string&) override {}

    std::vector<std::string> cursors;
};

class TTutorialHostTest : public menutest::THostOnFakeClockTest
{
protected:
    TTutorialHostTest(const std::string& homeName, std::string registryKey)
        : THostOnFakeClockTest(homeName), m_registryKey(std::move(registryKey))
    {
    }

    void SetUp() override
    {
        // The board scale is program-wide: each test starts as a fresh program does.
        NoNo::StartNewGameRun();
        StartHost(m_registryKey,
                  std::vector<const char*>(std::begin(kTutorialHostScripts), std::end(kTutorialHostScripts)));
        ticking = std::thread([this] {
            while (!stopTicking) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                menutest::AdvanceFakeTicks(5);
            }
        });
        GFX::TService<GFX::IGameControl>::Register(control);
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->AddProfile("Ada");
    }

    void TearDown() override
    {
        stopTicking = true;
        if (ticking.joinable())
            ticking.join();
        main.reset();
        StopHost();
        GFX::TService<GFX::IGameControl>::Withdraw(control);
        progress.reset();
        NoNo::StartNewGameRun();
    }

    GFX::TResourceBuilder& Builder() { return *GFX::TResourceBuilder::GetSingleton(); }

    TQuietControl control;
    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    std::atomic<bool> stopTicking{false};
    std::thread ticking;

private:
    std::string m_registryKey;
};

} // namespace tutorscreentest
