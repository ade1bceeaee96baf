#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {
void CloseQuietly(int descriptor)
{
    while (::close(descriptor) != 0 && errno == EINTR) {
    }
}

// Runs in the short-lived intermediate process: starts the program and reports the spawn result
// (0 or an errno value) through the pipe.
[[noreturn]] void SpawnFromIntermediate(const char* program, char* const argv[], int reportDescriptor)
{
    // Descriptors the game opened without close-on-exec (log, sockets) must not stay open in the
    // started program, where a listening socket would outlive the game. The report pipe is already
    // close-on-exec. Older kernels without this call keep the old behaviour.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    posix_spawnattr_t attributes;
    int result = posix_spawnattr_init(&attributes);
    if (result == 0) {
        sigset_t noSignals;
        sigset_t allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        // The crash handler runs with signals blocked and handlers installed; the started program
        // must not inherit either.
        posix_spawnattr_setsigmask(&attributes, &noSignals);
        posix_spawnattr_setsigdefault(&attributes, &allSignals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
        pid_t child = 0;
        result = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
        posix_spawnattr_destroy(&attributes);
    }
    const char* bytes = reinterpret_cast<const char*>(&result);
    size_t written = 0;
    while (written < sizeof result) {
        const ssize_t count = ::write(reportDescriptor, bytes + written, sizeof result - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += static_cast<size_t>(count);
    }
    ::_exit(result == 0 ? 0 : 127);
}
} // namespace

bool SpawnDetachedPrepared(const char* program, char* const argv[])
{
    if (program == nullptr || *program == '\0' || argv == nullptr || argv[0] == nullptr)
        return false;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    // The program is started from an intermediate process that exits at once: the program is then
    // adopted by init (or the session's subreaper), which reaps it, and this process only reaps the
    // intermediate. _Fork runs no fork handlers, so it takes no malloc or stdio lock a crashed
    // thread might hold.
    const pid_t intermediate = ::_Fork();
    if (intermediate < 0) {
        CloseQuietly(report[0]);
        CloseQuietly(report[1]);
        return false;
    }
    if (intermediate == 0) {
        ::close(report[0]);
        SpawnFromIntermediate(program, argv, report[1]);
    }
    CloseQuietly(report[1]);
    int result = -1;
    char* bytes = reinterpret_cast<char*>(&result);
    size_t received = 0;
    while (received < sizeof result) {
        const ssize_t count = ::read(report[0], bytes + received, sizeof result - received);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        received += static_cast<size_t>(count);
    }
    CloseQuietly(report[0]);
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    return received == sizeof result && result == 0;
}

bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return SpawnDetachedPrepared(program.c_str(), argv.data());
}
} // namespace platform
