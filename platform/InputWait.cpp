/*
 * Polls the caller's descriptor together with the termination descriptor, so a signal ends the
 * wait early and is drained here before true is returned.
 */
#include "platform/InputWait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

#include "platform/TerminationSignal.h"

namespace platform {

bool WaitUntilReadable(int descriptor, int64_t timeoutMilliseconds)
{
    pollfd watched[2]{};
    watched[0].fd = descriptor;
    watched[0].events = POLLIN;
    // A negative descriptor is left out by poll.
    watched[1].fd = TerminationDescriptor();
    watched[1].events = POLLIN;
    // A negative time becomes 0 and polls once without waiting; 90000 becomes 60000, so false can
    // come before the requested time is over.
    const int timeout = static_cast<int>(std::clamp<int64_t>(timeoutMilliseconds, 0, 60'000));
    const int ready = ::poll(watched, 2, timeout);
    if (ready < 0)
        return errno == EINTR;
    if ((watched[1].revents & POLLIN) != 0)
        DrainTerminationDescriptor();
    return ready > 0;
}

} // namespace platform
