/*
 * Knocks at another copy of the program over a Unix socket, writing the toolkit's IPC messages by
 * hand. KnockOnSocket connects, with retries where they can help, sends a connect request for the
 * topic and waits for one reply byte; if that accepts, it sends an empty Execute and a disconnect.
 * The sockets are non-blocking, and connecting, sending and waiting share one deadline taken at
 * the start.
 */
#include "platform/wx/Knock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/wx/KnockWire.h"

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// The toolkit's IPC message codes and formats on the wire; it keeps them fixed for every version.
constexpr uint8_t kIpcExecute = 1;
constexpr uint8_t kIpcDisconnect = 11;
constexpr uint8_t kIpcUtf8Text = 17;
constexpr auto kRetryPause = std::chrono::milliseconds(50);

class Socket
{
public:
    // Non-blocking, so that the waiting happens in WaitFor, under the deadline; close-on-exec
    // keeps the descriptor out of programs started meanwhile.
    Socket() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Get() const { return m_fd; }

private:
    int m_fd;
};

void AppendLittleEndian32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

// An Execute with empty text (its terminating zero only), then the hang-up.
std::string ExecuteAndHangUp()
{
    // Eight bytes in all: 01 11, the text length as 01 00 00 00, the zero byte and 0B.
    std::string bytes = {char(kIpcExecute), char(kIpcUtf8Text)};
    AppendLittleEndian32(bytes, 1);
    bytes += '\0';
    bytes += char(kIpcDisconnect);
    return bytes;
}

// Waits for the event on the socket until the deadline; false when it did not come.
bool WaitFor(int fd, short event, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, event, 0};
        const int ready = ::poll(&entry, 1, knockwire::MillisecondsUntil(deadline));
        // Also true after a hang-up or an error, which poll reports unasked; the send or recv that
        // follows tells them apart.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // process. A call may take only part of the bytes, so sent marks where to go on.
        const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += std::size_t(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

enum class Connection
{
    Made,
    // The listener's queue is full: it takes no connections.
    Busy,
    Refused
};

Connection Connect(int fd, const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies the terminating zero too; KnockOnSocket has checked that it fits.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return Connection::Made;
        if (errno == EINTR)
            continue;
        // On a non-blocking Unix socket Linux reports a full queue as EAGAIN; a missing path or a
        // dead listener gives another code.
        return errno == EAGAIN ? Connection::Busy : Connection::Refused;
    }
}
} // namespace

KnockAnswer KnockOnSocket(const std::string& path, const std::string& topic, std::chrono::milliseconds patience,
                          bool waitForListener)
{
    if (path.empty() || path.size() >= sizeof(sockaddr_un{}.sun_path))
        return KnockAnswer::NoListener;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // Each try gets a fresh socket, because POSIX leaves the state of one unspecified after
        // its connect failed.
        const Socket socket;
        if (socket.Get() < 0)
            return KnockAnswer::NoListener;
        const Connection connection = Connect(socket.Get(), path);
        if (connection == Connection::Made) {
            // A listener that reads nothing still takes the few bytes of the request into its queue.
            if (!SendAll(socket.Get(), knockwire::ConnectRequest(topic), deadline) ||
                !WaitFor(socket.Get(), POLLIN, deadline))
                return KnockAnswer::Silent;
            char reply = 0;
            ssize_t count = 0;
            do
                count = ::recv(socket.Get(), &reply, 1, 0);
            while (count < 0 && errno == EINTR);
            // Hanging up without a word: the copy ended meanwhile.
            if (count != 1)
                return KnockAnswer::NoListener;
            // Any reply byte counts as an answer, but only an accepting one is followed by the
            // Execute. Whether that could be sent does not change the result.
            if (reply == char(knockwire::kIpcConnect))
                SendAll(socket.Get(), ExecuteAndHangUp(), deadline);
            return KnockAnswer::Answered;
        }
        if (Clock::now() >= deadline)
            return connection == Connection::Busy ? KnockAnswer::Silent : KnockAnswer::NoListener;
        // A busy listener is tried again in any case, a refused connection only when the caller
        // expects a listener to appear.
        if (connection == Connection::Refused && !waitForListener)
            return KnockAnswer::NoListener;
        // The pause ends at the deadline: with 20 ms left it lasts 20 ms, not 50.
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryPause, deadline - Clock::now()));
    }
}

} // namespace platform
