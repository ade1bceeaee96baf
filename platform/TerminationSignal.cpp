#include "platform/TerminationSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<bool> g_requested{false};
// Written from the handler: plain descriptors, set once before the handler can run.
int g_readEnd = -1;
int g_writeEnd = -1;
std::once_flag g_installed;

void NoteRequest()
{
    g_requested.store(true);
    if (g_writeEnd >= 0) {
        const char byte = 't';
        // A full pipe is readable already.
        (void)!::write(g_writeEnd, &byte, 1);
    }
}

void HandleTerminationSignal(int)
{
    const int savedErrno = errno;
    NoteRequest();
    errno = savedErrno;
}
} // namespace

void CatchTerminationSignals()
{
    std::call_once(g_installed, [] {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            g_readEnd = ends[0];
            g_writeEnd = ends[1];
        }
        struct sigaction action
        {
        };
        action.sa_handler = &HandleTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    });
}

bool IsTerminationRequested()
{
    return g_requested.load();
}

int TerminationDescriptor()
{
    return g_readEnd;
}

void DrainTerminationDescriptor()
{
    if (g_readEnd < 0)
        return;
    char bytes[64];
    while (::read(g_readEnd, bytes, sizeof bytes) > 0) {
    }
}

void RequestTermination()
{
    NoteRequest();
}

} // namespace platform
