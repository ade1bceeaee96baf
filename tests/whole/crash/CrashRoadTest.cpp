// Runs the crash probe for real: it dies of its signal (or ends on a fatal exception), leaves the
// crash report and dump in its save-data folder and starts the stand-in crash-report program with
// the argument vector the real one takes.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/ReadWholeFile.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
std::string Hex(long value)
{
    std::ostringstream text;
    text << std::uppercase << std::hex << value;
    return text.str();
}

// Records of the stub: each argument ends in a zero byte, each record in a line feed.
std::vector<std::vector<std::string>> ParseRecords(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> current;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            records.push_back(current);
            current.clear();
            ++at;
            continue;
        }
        const size_t end = text.find('\0', at);
        if (end == std::string::npos)
            break; // an unfinished record
        current.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return records;
}

struct ProbeRun
{
    pid_t pid = 0;
    int status = 0;
    bool finished = false;
    std::string errorOutput;
};

class CrashRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_probe = fs::canonical(CRASH_PROBE_PROGRAM);
        m_root = fs::temp_directory_path() /
                 ("md-crash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
    }

    void TearDown() override { fs::remove_all(m_root); }

    // A fresh home for one run of the probe.
    void PrepareHome(const std::string& name)
    {
        m_home = m_root / name;
        fs::create_directories(m_home / "data");
        fs::create_directories(m_home / "cache");
        fs::create_directories(m_home / "config");
    }

    fs::path SaveData() const { return m_home / "data/marrowdale"; }
    fs::path RecordPath() const { return m_home / "stub-record"; }

    ProbeRun RunProbe(const std::string& mode, std::optional<int> freeMegabytes = std::nullopt)
    {
        std::vector<std::string> environment = {
            "HOME=" + m_home.string(),
            "XDG_DATA_HOME=" + (m_home / "data").string(),
            "XDG_CACHE_HOME=" + (m_home / "cache").string(),
            "XDG_CONFIG_HOME=" + (m_home / "config").string(),
            "MARROWDALE_HEADLESS=1",
            "CRASH_STUB_RECORD=" + RecordPath().string(),
            std::string("PATH=") + (std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin"),
        };
        if (freeMegabytes)
            environment.push_back("CRASH_PROBE_FREE_MB=" + std::to_string(*freeMegabytes));
        // A sanitized run's settings reach the probe too.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        std::string program = m_probe.string();
        std::string argument = mode;
        char* argv[] = {program.data(), argument.data(), nullptr};
        const std::string errorPath = (m_home / "probe-stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);

        ProbeRun run;
        const int result = posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0) {
            ADD_FAILURE() << "could not start the probe: " << result;
            return run;
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t done = waitpid(run.pid, &run.status, WNOHANG);
            if (done == run.pid) {
                run.finished = true;
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        if (!run.finished) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &run.status, 0);
            ADD_FAILURE() << "the probe hung in mode " << mode;
        }
        run.errorOutput = testsupport::ReadWholeFile(errorPath);
        return run;
    }

    // Waits for the stub to have written count records (it runs on after the probe died).
    std::vector<std::vector<std::string>> WaitForRecords(size_t count, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::vector<std::vector<std::string>> records;
        do {
            records = ParseRecords(testsupport::ReadWholeFile(RecordPath()));
            if (records.size() >= count)
                break;
            std::this_thread::sleep_for(5ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return records;
    }

    std::vector<std::string> ExpectedArguments() const
    {
        const std::string save = SaveData().string() + "/";
        return {m_probe.parent_path().string() + "/../kestrany/kestrany",
                "-v=1.402",
                "-a=marrowdale",
                "-c=" + save + "crashdump.dmp",
                "-n=Marrowdale",
                "-l=" + save + "mainlog.txt",
                "-r=" + save + "crashreport.txt"};
    }

    fs::path m_probe;
    fs::path m_root;
    fs::path m_home;
};
} // namespace

TEST_F(CrashRoadTest, EveryKindOfDeathLeavesAReportADumpAndStartsKestranyOnce)
{
    struct Case
    {
        const char* mode;
        int signal;             // the signal that kills the probe; 0 when it ends by itself
        int exitCode;           // when it ends by itself
        const char* reportLine; // the start of the report's exception line
        const char* dumpMark;
    };
    const Case cases[] = {
        {"segv", SIGSEGV, 0, "Exception: Access Violation (code 0xc0000005) at address ", "Signal: 11 (SIGSEGV)\n"},
        {"abort", SIGABRT, 0, "Unknown exception: (code 0x40000015) at address ", "Signal: 6 (SIGABRT)\n"},
        {"fpe", SIGFPE, 0, "Exception: Integer Divide by Zero (code 0xc0000094) at address ", "Signal: 8 (SIGFPE)\n"},
        {"stack-overflow", SIGSEGV, 0, "Exception: Access Violation (code 0xc0000005) at address ",
         "Signal: 11 (SIGSEGV)\n"},
        {"fatal", 0, 3, "Fatal exception: crash probe fatal exception ", "Signal: none"},
        // The road has run when the exception was made; ending on it must not report it again.
        {"fatal-uncaught", SIGABRT, 0, "Fatal exception: crash probe uncaught fatal exception ", "Signal: none"},
        {"uncaught", SIGABRT, 0, "Unknown exception: (code 0x40000015) at address ",
         "Uncaught exception of type std::runtime_error: crash probe runtime error\n"},
    };
    std::vector<fs::path> recordPaths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PrepareHome(c.mode);
        recordPaths.push_back(RecordPath());
        const ProbeRun run = RunProbe(c.mode);
        ASSERT_TRUE(run.finished);
        if (c.signal != 0) {
            ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
            EXPECT_EQ(WTERMSIG(run.status), c.signal);
        } else {
            ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
            EXPECT_EQ(WEXITSTATUS(run.status), c.exitCode);
        }

        const std::vector<std::vector<std::string>> records = WaitForRecords(1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], ExpectedArguments());

        const std::string report = testsupport::ReadWholeFile(SaveData() / "crashreport.txt");
        const std::string heading = "A fatal error has occurred: \r\n";
        ASSERT_EQ(report.rfind(heading, 0), 0u) << report;
        EXPECT_EQ(report.compare(heading.size(), std::strlen(c.reportLine), c.reportLine), 0) << report;
        // The probe's main thread: its kernel thread id is the process id.
        EXPECT_NE(report.find(" in thread " + Hex(run.pid) + "\r\n"), std::string::npos) << report;
        EXPECT_NE(report.find("System Information: \r\n Version: Marrowdale 1.402\n"), std::string::npos);
        EXPECT_EQ(report.find("CRASHDUMP GENERATION FAILED"), std::string::npos);

        const std::string dump = testsupport::ReadWholeFile(SaveData() / "crashdump.dmp");
        EXPECT_EQ(dump.rfind("Crash dump\n", 0), 0u);
        EXPECT_NE(dump.find(c.dumpMark), std::string::npos) << dump.substr(0, 2000);
        EXPECT_NE(dump.find("\nBacktrace:\n[00] "), std::string::npos);
        EXPECT_NE(dump.find("crash_probe\n"), std::string::npos) << "the memory map names the program";
        if (c.signal != 0 && std::string(c.dumpMark).rfind("Signal: none", 0) != 0) {
            EXPECT_NE(dump.find("\nRegisters:\n rax    0x"), std::string::npos);
            EXPECT_NE(dump.find("\n rip    0x"), std::string::npos);
        }

        EXPECT_EQ(run.errorOutput.find("The game has crashed"), std::string::npos);
    }

    // A second start of the crash-report program would show up late; give it the chance.
    std::this_thread::sleep_for(200ms);
    for (const fs::path& path : recordPaths)
        EXPECT_EQ(ParseRecords(testsupport::ReadWholeFile(path)).size(), 1u) << path;
}

TEST_F(CrashRoadTest, NothingStartsWith74MegabytesFreeButWith75)
{
    PrepareHome("74");
    const ProbeRun tight = RunProbe("segv", 74);
    ASSERT_TRUE(WIFSIGNALED(tight.status));
    EXPECT_EQ(WTERMSIG(tight.status), SIGSEGV);
    EXPECT_TRUE(fs::is_regular_file(SaveData() / "crashreport.txt"));
    EXPECT_TRUE(fs::is_regular_file(SaveData() / "crashdump.dmp"));
    // posix_spawn has returned before the probe dies, so a started stub would be running by now.
    EXPECT_TRUE(WaitForRecords(1, 300ms).empty());
    EXPECT_EQ(tight.errorOutput.find("The game has crashed"), std::string::npos);

    PrepareHome("75");
    const ProbeRun enough = RunProbe("segv", 75);
    ASSERT_TRUE(WIFSIGNALED(enough.status));
    const std::vector<std::vector<std::string>> records = WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], ExpectedArguments());
}

// What the crash-report program is given when the dump could not be written: no dump, and the report
// says so.
TEST_F(CrashRoadTest, ACrashWhoseDumpCannotBeWrittenPassesNoDumpOn)
{
    PrepareHome("no-dump");
    // A folder where the dump would go cannot be opened as a file.
    fs::create_directories(SaveData() / "crashdump.dmp");
    const ProbeRun run = RunProbe("segv");
    ASSERT_TRUE(run.finished);
    ASSERT_TRUE(WIFSIGNALED(run.status));
    const std::vector<std::vector<std::string>> records = WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u);
    std::vector<std::string> expected = ExpectedArguments();
    expected[3] = "-c=";
    EXPECT_EQ(records[0], expected);
    const std::string report = testsupport::ReadWholeFile(SaveData() / "crashreport.txt");
    EXPECT_NE(report.find("\n\nCRASHDUMP GENERATION FAILED\n\n"), std::string::npos) << report;
    EXPECT_TRUE(fs::is_directory(SaveData() / "crashdump.dmp"));
}

// The dump, the report and the main log are the player's own, also where an older version left them
// (and their folder) open to everyone.
TEST_F(CrashRoadTest, TheCrashFilesAndTheLogAreReadableByTheirOwnerOnly)
{
    for (const char* mode : {"segv", "fatal"}) {
        SCOPED_TRACE(mode);
        PrepareHome(std::string("private-") + mode);
        fs::create_directories(SaveData());
        fs::permissions(SaveData(), fs::perms(0755));
        for (const char* name : {"crashdump.dmp", "crashreport.txt", "mainlog.txt"}) {
            std::ofstream(SaveData() / name) << "old\n";
            fs::permissions(SaveData() / name, fs::perms(0644));
        }
        const ProbeRun run = RunProbe(mode);
        ASSERT_TRUE(run.finished);
        WaitForRecords(1);
        EXPECT_EQ(fs::status(SaveData()).permissions() & fs::perms::all, fs::perms(0700));
        for (const char* name : {"crashdump.dmp", "crashreport.txt", "mainlog.txt"})
            EXPECT_EQ(fs::status(SaveData() / name).permissions() & fs::perms::all, fs::perms(0600)) << name;
    }
}
