#pragma once

#include "tests/crashreport/support/TestFolder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace kestranytest {
using namespace std::chrono_literals;

struct ProgramRun
{
    int exitCode = -1;
    int signal = 0;                 // the signal that ended the program, if one did
    std::vector<std::string> lines; // what the test driver recorded: the "dialog" line and every message box
    std::string errors;             // the program's standard error stream
    long peakMemoryKb = 0;          // the most memory the program held at once (its peak resident set)

    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    bool ShowedTheDialog() const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("dialog\t", 0) == 0; });
    }
};

// Runs the program the way the game does (an argument vector, no shell), driven by the test driver file, in the
// given folder, with the locale and endpoint variables of the test. Bounded: a program that hangs is killed.
class KestranyProgramFixture : public testing::Test
{
protected:
    KestranyProgramFixture()
    {
        dump_ = game_.Write("crash dump.dmp", "dump").string();
        log_ = game_.Write("main log.txt", "log").string();
        report_ = game_.Write("crash report.txt", "a\nb\nc\n").string();
    }

    std::vector<std::string> GameArguments(const std::string& name = "Marrowdale") const
    {
        return {"-v=1.402", "-a=marrowdale", "-c=" + dump_, "-n=" + name, "-l=" + log_, "-r=" + report_};
    }

    ProgramRun Start(const std::vector<std::string>& arguments, const std::vector<std::string>& driver,
                     std::map<std::string, std::string> environment = {}, const std::string& program = KESTRANY_PROGRAM,
                     std::filesystem::path folder = {}, const std::function<void(pid_t)>& whileRunning = nullptr) const
    {
        const TestFolder work;
        if (folder.empty())
            folder = work.Path();
        const auto messages = work.Path() / "messages.txt";
        const auto errors = work.Path() / "errors.txt";
        std::string driverText = "messages=" + messages.string() + "\n";
        for (const std::string& line : driver)
            driverText += line + "\n";
        environment["KESTRANY_TEST_DRIVER"] = work.Write("driver.txt", driverText).string();
        environment["TMPDIR"] = tmp_.Path().string();
        environment["NO_PROXY"] = "*";
        if (!environment.count("LANG"))
            environment["LANG"] = "en_US.UTF-8";

        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable) {
            const std::string text = *variable;
            const std::string name = text.substr(0, text.find('='));
            if (!environment.count(name) && name != "LC_ALL" && name != "LC_MESSAGES" && name != "LANGUAGE")
                variables.push_back(text);
        }
        for (const auto& [name, value] : environment)
            variables.push_back(name + "=" + value);

        std::vector<std::string> argumentStorage{program};
        argumentStorage.insert(argumentStorage.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : argumentStorage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun run;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return run;
        }

        if (whileRunning)
            whileRunning(child);
        int status = 0;
        rusage usage{};
        // Only a program that hangs comes near this: the largest report is sent in about ten seconds, but beside
        // the whole suite on a busy machine it has taken over a minute.
        const auto deadline = std::chrono::steady_clock::now() + 180s;
        while (::wait4(child, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::wait4(child, &status, 0, &usage);
                ADD_FAILURE() << "the program did not end";
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.peakMemoryKb = usage.ru_maxrss;
        std::istringstream recorded(ReadWholeFile(messages));
        for (std::string line; std::getline(recorded, line);)
            run.lines.push_back(line);
        run.errors = ReadWholeFile(errors);
        return run;
    }

    TestFolder game_;
    TestFolder tmp_;
    std::string dump_;
    std::string log_;
    std::string report_;
};

} // namespace kestranytest
