/*
 * Starts real programs through the detached spawn calls and checks what reaches them and what
 * stays behind. Since a detached program cannot be waited for, small shell scripts write what they
 * saw to a file, and the test polls for that file. The scripts write under a ".part" name and
 * rename at the end, so the file's appearance means the record is complete. Failed starts are seen
 * through the return value alone.
 */
#include "platform/ProcessSpawn.h"

#include "tests/support/TempFolder.h"
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::TempFolder;

namespace {
// A program that writes its arguments (after the first, the output file), each ended by a zero
// byte, and renames the file into place so a reader never sees half of it.
std::string WriteArgumentRecorder(const std::string& folder)
{
    // The blank in the name is deliberate: a program path split at blanks would not be found.
    const std::string path = folder + "record args";
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=\"$1\"; shift\n"
                           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
                           "mv \"$out.part\" \"$out\"\n";
    ::chmod(path.c_str(), 0755);
    // The stream above is closed by now; Linux refuses to execute a file that is still open for
    // writing (ETXTBSY).
    return path;
}

// Waits up to five seconds for the file and returns its zero-separated pieces.
std::optional<std::vector<std::string>> WaitForRecord(const std::string& path)
{
    // 500 attempts of 10 ms each; running out of them gives nullopt, which differs from a record
    // with no arguments.
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::vector<std::string> pieces;
            size_t start = 0;
            // Each piece ends at its zero byte, so an empty argument survives: "a", zero, zero
            // gives "a" and "". Text after the last zero would be dropped.
            for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
                pieces.push_back(text.substr(start, end - start));
            return pieces;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}
} // namespace

TEST(ProcessSpawn, ArgumentsArriveExactlyAsGiven)
{
    const TempFolder temp;
    const std::string program = WriteArgumentRecorder(temp.Path());
    const std::string output = temp.Path() + "argv.bin";
    // Values a shell would change: split at blanks, expanded, globbed, dropped when empty or run
    // as a second command.
    const std::vector<std::string> arguments = {"two words", "say \"hi\"", "it's",        "$HOME",       "*",
                                                "",          "; rm -rf x", "back\\slash", "line\nbreak", "-c=\"v\""};
    // The output path goes first, where the script takes it as $1 and shifts it away, so it is not
    // part of the record.
    std::vector<std::string> withOutput = {output};
    withOutput.insert(withOutput.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(platform::SpawnDetached(program, withOutput));
    const auto recorded = WaitForRecord(output);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(*recorded, arguments);
}

TEST(ProcessSpawn, PreparedVectorAndPathLookup)
{
    const TempFolder temp;
    const std::string program = WriteArgumentRecorder(temp.Path());
    std::string output = temp.Path() + "prepared.bin";
    std::string name = "recorder";
    std::string argument = "with blank";
    // The list ends with a null pointer. The first entry need not match the program's path; the
    // script does not see it, because the kernel puts the interpreter and script path in its
    // place.
    char* const argv[] = {name.data(), output.data(), argument.data(), nullptr};
    ASSERT_TRUE(platform::SpawnDetached(program.c_str(), argv));
    const auto recorded = WaitForRecord(output);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(*recorded, std::vector<std::string>{"with blank"});

    // A name without "/" is looked up in PATH.
    const char* oldPath = std::getenv("PATH");
    // Copied at once, since the setenv below may invalidate the pointer getenv returned.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (temp.Path() + ":/usr/bin:/bin").c_str(), 1);
    const std::string viaPath = temp.Path() + "path.bin";
    // The result is kept and checked only after PATH is restored, because a failing ASSERT leaves
    // the test at once. The system folders stay in the temporary PATH for the script's own mv.
    const bool started = platform::SpawnDetached("record args", {viaPath, "x"});
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForRecord(viaPath), std::vector<std::string>{"x"});
}

TEST(ProcessSpawn, ReportsProgramsThatCannotStart)
{
    const TempFolder temp;
    const std::string notExecutable = temp.Path() + "plain.txt";
    std::ofstream(notExecutable) << "not a program\n";
    struct Case
    {
        std::string program;
    };
    // An absolute path that is missing, a name not found in PATH, a file without execute
    // permission, a folder and an empty name.
    const Case cases[] = {{temp.Path() + "missing-program"},
                          {"marrowdale-no-such-program-anywhere"},
                          {notExecutable},
                          {temp.Path()},
                          {""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_FALSE(platform::SpawnDetached(c.program, {"argument"}));
    }
    // A list that begins with its end mark has no argv[0] and is refused, although the program
    // itself can be started.
    char* const empty[] = {nullptr};
    EXPECT_FALSE(platform::SpawnDetachedPrepared("/bin/true", empty));
}

TEST(ProcessSpawn, LeavesNoChildBehind)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::SpawnDetached("/bin/true", {}));
    // A failed start must not leave a child either, so one comes before the check.
    ASSERT_FALSE(platform::SpawnDetached("/no/such/program", {}));
    // Every intermediate was reaped and the programs belong to init: this process has no children.
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a process id one that had ended
    // unreaped; -1 with ECHILD means there is none.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ProcessSpawn, OnlyStandardDescriptorsAreInherited)
{
    const TempFolder temp;
    // Opened without O_CLOEXEC, so it would stay open across exec unless the spawn closes it.
    const int leaked = ::open((temp.Path() + "open-file").c_str(), O_CREAT | O_WRONLY, 0600);
    // A number below 3 would be a standard descriptor, which is meant to stay open.
    ASSERT_GE(leaked, 3);
    const std::string script = temp.Path() + "check fd";
    std::ofstream(script) << "#!/bin/sh\n"
                             "if [ -e /proc/self/fd/$2 ]; then r=open; else r=closed; fi\n"
                             "if [ -e /proc/self/fd/2 ]; then s=open; else s=closed; fi\n"
                             "printf '%s\\0%s\\0' $r $s > \"$1.part\" && /bin/mv \"$1.part\" \"$1\"\n";
    ::chmod(script.c_str(), 0755);
    const std::string output = temp.Path() + "fd.bin";
    // The descriptor is still open here while the program is started; closing it earlier would
    // make the check meaningless.
    const bool started = platform::SpawnDetached(script, {output, std::to_string(leaked)});
    ::close(leaked);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForRecord(output), (std::vector<std::string>{"closed", "open"}));
}
