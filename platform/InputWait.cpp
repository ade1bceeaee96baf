#include "platform/InputWait.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace platform {

bool WaitUntilReadable(int descriptor, int64_t timeoutMilliseconds)
{
    pollfd watched{};
    watched.fd = descriptor;
    watched.events = POLLIN;
    const int timeout = static_cast<int>(std::clamp<int64_t>(timeoutMilliseconds, 0, 60'000));
    const int ready = ::poll(&watched, 1, timeout);
    if (ready < 0)
        return errno == EINTR;
    return ready > 0;
}

} // namespace platform
