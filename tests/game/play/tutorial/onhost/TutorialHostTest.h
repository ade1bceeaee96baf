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
#include "game/play/states/S40_GameMain.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/RecordingGameControl.h"

namespace tutorscreentest {

inline const char* const kTutorialHostScripts[] = {"resources-loadingwindow.krc", "fonts.krc",
                                                   "resources-processed.krc",     "development-only.krc",
                                                   "resources-frontend.krc",      "game-screen.krc"};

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

    testsupport::TRecordingGameControl control;
    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    std::atomic<bool> stopTicking{false};
    std::thread ticking;

private:
    std::string m_registryKey;
};

} // namespace tutorscreentest
