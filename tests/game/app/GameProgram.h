#pragma once

// The real game program started the way a player starts it, in a home of its own, and what it leaves behind.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/SharedGraphicsCache.h"

namespace gameprogram {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class GameProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One folder per test run: several checkouts of the project may run this test at the same time.
        m_root = fs::temp_directory_path() /
                 ("md-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        fs::remove_all(m_root);
        m_environment = testsupport::PrepareGameHome(m_root);
        m_environment.push_back("MARROWDALE_HEADLESS=1");
    }

    void TearDown() override
    {
        for (const pid_t pid : m_started)
            if (::kill(pid, 0) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        m_pictures.reset();
        // The crash-report program the game started is not ours to wait for: it may still be
        // tidying its files up in here for a moment.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::error_code error;
            fs::remove_all(m_root, error);
            if (!error)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {})
    {
        // An extra entry replaces the home's entry of its name.
        std::vector<std::string> environment;
        for (const std::string& entry : m_environment) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                             [&](const std::string& extra) { return extra.rfind(name, 0) == 0; }))
                environment.push_back(entry);
        }
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<std::string> words = {MARROWDALE_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const std::string output = (m_root / ("output-" + std::to_string(m_started.size()) + ".txt")).string();
        pid_t pid = 0;
        const int error = testsupport::SpawnWithOutput(words, environment, output, pid);
        EXPECT_EQ(error, 0);
        m_started.push_back(pid);
        return pid;
    }

    // The exit code, or -signal when it died of a signal; -1000 when it did not end in time.
    int WaitForExit(pid_t pid, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            std::this_thread::sleep_for(20ms);
        }
        return -1000;
    }

    std::string LogText() const
    {
        std::ifstream in(m_root / "data" / "marrowdale" / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string Output(size_t index) const
    {
        std::ifstream in(m_root / ("output-" + std::to_string(index) + ".txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool WaitForLogLine(const std::string& line, std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (LogText().find(line) != std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The game starts with the pictures earlier runs of these tests built, for a test that is not about
    // a first start; what it builds is shared when it ends. Only for a game that ends in order. The
    // pictures hold the language's texts: each language shares its own.
    void StartFromSharedPictures(const std::string& language = {})
    {
        m_pictures = std::make_unique<testsupport::TSharedGraphicsCache>((m_root / "cache").string(), language);
    }

    fs::path m_root;
    std::vector<std::string> m_environment;
    std::vector<pid_t> m_started;
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_pictures;
};

inline const std::vector<std::string> kDummyVideo = {"SDL_VIDEODRIVER=dummy"};
// A first start builds the graphics cache; with the whole suite running beside it on a busy machine
// that can take a good while.
inline constexpr auto kStartLimit = 120s;
// The game's own end: the farewell, saving, and, in the sanitized build, the leak check over the whole heap,
// which a machine busy with the whole suite can stretch well past what a player would notice.
inline constexpr auto kExitLimit = 60s;
// The game has passed its single-instance check, opened its window and shown the loading screen. A quit from
// here on still ends in order without waiting out the loading screen's minimum time: through the farewell, or
// at once while the loading screen still paints the pictures the farewell needs.
inline const std::string kRunning = "First screen drawn";
} // namespace gameprogram
