#include "platform/Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
sockaddr_in MakeSocketAddress(const IPv4Address& address, std::uint16_t port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    std::memcpy(&socketAddress.sin_addr.s_addr, address.data(), address.size());
    return socketAddress;
}

IPv4Address FromInAddr(const in_addr& inAddress)
{
    IPv4Address address{};
    std::memcpy(address.data(), &inAddress.s_addr, address.size());
    return address;
}

struct AddrInfoDeleter
{
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
} // namespace

std::optional<IPv4Address> ResolveIPv4(const std::string& host)
{
    if (host.empty() || host.find('\0') != std::string::npos)
        return std::nullopt;
    in_addr dotted{};
    if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1)
        return FromInAddr(dotted);

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(found);
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr &&
            entry->ai_addrlen >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
            sockaddr_in socketAddress{};
            std::memcpy(&socketAddress, entry->ai_addr, sizeof(socketAddress));
            return FromInAddr(socketAddress.sin_addr);
        }
    }
    return std::nullopt;
}

TcpSocket::~TcpSocket()
{
    Close();
}

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : m_descriptor(other.m_descriptor)
{
    other.m_descriptor = -1;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        m_descriptor = other.m_descriptor;
        other.m_descriptor = -1;
    }
    return *this;
}

bool TcpSocket::Open()
{
    Close();
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (descriptor < 0)
        return false;
    m_descriptor = descriptor;
    return true;
}

void TcpSocket::Close()
{
    if (m_descriptor >= 0) {
        // After close() the descriptor is gone even when it reports EINTR; closing again could hit a
        // descriptor another thread has just been given.
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

SocketStatus TcpSocket::Wait(Direction direction, std::chrono::milliseconds timeout,
                             const std::atomic<bool>& stop) const
{
    if (m_descriptor < 0)
        return SocketStatus::Failed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (stop.load())
            return SocketStatus::Stopped;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return SocketStatus::TimedOut;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
        pollfd entry{};
        entry.fd = m_descriptor;
        entry.events = direction == Direction::Read ? POLLIN : POLLOUT;
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, WaitStep).count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return SocketStatus::Failed;
        }
        if (ready == 0)
            continue;
        // A hang-up still lets a reader collect what arrived before it and then see the end of the stream;
        // errors are left for the following call to report with its own errno.
        if (entry.revents & (POLLIN | POLLOUT | POLLHUP | POLLERR))
            return SocketStatus::Done;
        if (entry.revents & POLLNVAL)
            return SocketStatus::Failed;
    }
}

SocketStatus TcpSocket::Connect(const IPv4Address& address, std::uint16_t port, std::chrono::milliseconds timeout,
                                const std::atomic<bool>& stop)
{
    if (m_descriptor < 0)
        return SocketStatus::Failed;
    const sockaddr_in socketAddress = MakeSocketAddress(address, port);
    const int result =
        ::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress));
    if (result == 0)
        return SocketStatus::Done;
    // EINTR on a non-blocking connect means the attempt goes on in the background, as EINPROGRESS does.
    if (errno != EINPROGRESS && errno != EINTR)
        return SocketStatus::Refused;

    const SocketStatus waited = Wait(Direction::Write, timeout, stop);
    if (waited != SocketStatus::Done)
        return waited;
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return SocketStatus::Failed;
    return error == 0 ? SocketStatus::Done : SocketStatus::Refused;
}

SocketStatus TcpSocket::SendAll(std::string_view data, std::size_t& sent, std::chrono::milliseconds timeout,
                                const std::atomic<bool>& stop)
{
    sent = 0;
    while (sent < data.size()) {
        const SocketStatus waited = Wait(Direction::Write, timeout, stop);
        if (waited != SocketStatus::Done)
            return waited;
        const ssize_t result = ::send(m_descriptor, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (result < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return SocketStatus::Failed;
        }
        if (result == 0)
            return SocketStatus::Failed;
        sent += static_cast<std::size_t>(result);
    }
    return SocketStatus::Done;
}

SocketStatus TcpSocket::Receive(char* buffer, std::size_t capacity, std::size_t& received,
                                std::chrono::milliseconds timeout, const std::atomic<bool>& stop)
{
    received = 0;
    if (capacity == 0)
        return SocketStatus::Failed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const SocketStatus waited = Wait(Direction::Read, std::max(left, std::chrono::milliseconds(0)), stop);
        if (waited != SocketStatus::Done)
            return waited;
        const ssize_t result = ::recv(m_descriptor, buffer, capacity, 0);
        if (result < 0) {
            // Readiness can be spurious; wait again for what is left of the time-out.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return SocketStatus::Failed;
        }
        if (result == 0)
            return SocketStatus::Closed;
        received = static_cast<std::size_t>(result);
        return SocketStatus::Done;
    }
}
} // namespace platform
