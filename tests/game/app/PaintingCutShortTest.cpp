// A first start that ends while the loading screen paints the graphics cache: asked to end (SIGTERM), it
// paints no further script, and the game ends in order without waiting for the rest; killed outright, it
// leaves a script half painted. Either way the next start paints what is missing, never trusts a half-built
// script, and comes to the main menu.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "game/screens/S0_LoadingResources.h"
#include "tests/game/app/GameProgram.h"

using namespace gameprogram;

namespace {

using Clock = std::chrono::steady_clock;

// One script's painting, with room for a machine busy with the whole suite; the sanitized build paints
// several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif
constexpr auto kEndLimit = 6s * kSlowdown;

fs::file_time_type BuildRecordTime(const fs::path& cache, const std::string& script)
{
    const fs::path record = cache / script / "extracted.log";
    return fs::exists(record) ? fs::last_write_time(record) : fs::file_time_type::min();
}

} // namespace

TEST_F(GameProgramTest, AFirstStartEndedWhilePaintingLeavesACacheTheNextStartCompletes)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    const fs::path cache = m_root / "cache" / "marrowdaleextractedgfx";
    const auto& scripts = NoNo::S0_LoadingResources::kPaintedScripts;
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        fs::remove_all(cache);
        const std::string before = LogText();
        const std::size_t index = m_started.size();
        const pid_t first = Start({}, kDummyVideo);
        const auto deadline = Clock::now() + kStartLimit;
        while (LogText().find(kRunning, before.size()) == std::string::npos && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_NE(LogText().find(kRunning, before.size()), std::string::npos) << Output(index);
        const fs::path profiles = m_root / "data" / "marrowdale" / "profilesv2";
        const auto profilesBefore = fs::exists(profiles) ? fs::last_write_time(profiles) : fs::file_time_type::min();
        const auto signalled = Clock::now();
        ::kill(first, signal);
        if (signal == SIGTERM) {
            while (LogText().find("Shutting down", before.size()) == std::string::npos &&
                   Clock::now() - signalled < kEndLimit)
                std::this_thread::sleep_for(20ms);
            EXPECT_LT(Clock::now() - signalled, kEndLimit) << "the game did not end while painting";
            EXPECT_EQ(WaitForExit(first, kExitLimit), 0) << Output(index);
            const std::string log = LogText().substr(before.size());
            const std::size_t noticed = log.find("Termination signal received");
            ASSERT_NE(noticed, std::string::npos) << log;
            // The script in hand is finished; no other begins, and there is nothing to say farewell with.
            for (const char* script : scripts)
                EXPECT_EQ(log.find(std::string("building ") + script, noticed), std::string::npos) << script;
            EXPECT_NE(log.find("No screen to say farewell on", noticed), std::string::npos) << log;
            EXPECT_EQ(log.find("Farewell screen shown"), std::string::npos) << log;
            EXPECT_EQ(log.find("Loading screen done"), std::string::npos) << log;
            EXPECT_GT(fs::last_write_time(profiles), profilesBefore) << "the profiles saved at the end";
        } else {
            EXPECT_EQ(WaitForExit(first, kExitLimit), -SIGKILL);
        }
        std::vector<fs::file_time_type> built;
        for (const char* script : scripts)
            built.push_back(BuildRecordTime(cache, script));
        EXPECT_EQ(built.back(), fs::file_time_type::min()) << "the first start painted everything";

        const std::string secondBefore = LogText();
        const std::size_t secondIndex = m_started.size();
        const pid_t second = Start({}, kDummyVideo);
        const auto secondDeadline = Clock::now() + kStartLimit;
        while (LogText().find("Loading screen done", secondBefore.size()) == std::string::npos &&
               Clock::now() < secondDeadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_NE(LogText().find("Loading screen done", secondBefore.size()), std::string::npos) << Output(secondIndex);
        std::this_thread::sleep_for(1500ms);
        ::kill(second, SIGTERM);
        EXPECT_EQ(WaitForExit(second, kExitLimit), 0) << Output(secondIndex);
        const std::string log = LogText().substr(secondBefore.size());
        EXPECT_NE(log.find("Farewell screen shown"), std::string::npos) << log;
        EXPECT_EQ(Output(secondIndex).find("MessageBox"), std::string::npos) << Output(secondIndex);
        // What the first start finished is read, the rest painted now.
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            SCOPED_TRACE(scripts[i]);
            const fs::file_time_type now = BuildRecordTime(cache, scripts[i]);
            ASSERT_NE(now, fs::file_time_type::min());
            if (built[i] != fs::file_time_type::min()) {
                EXPECT_EQ(now, built[i]);
            }
        }
    }
}
