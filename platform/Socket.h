#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
// An IPv4 address, most significant byte first (127.0.0.1 is {127, 0, 0, 1}).
using IPv4Address = std::array<std::uint8_t, 4>;

// A dotted IPv4 address is taken as it is; any other text is looked up as a host name and its first IPv4
// address is taken. Nothing when the name does not resolve. A name lookup blocks for as long as the system
// resolver takes.
std::optional<IPv4Address> ResolveIPv4(const std::string& host);

// How a wait or a transfer on a socket ended.
enum class SocketStatus
{
    Done,     // connected, sent everything, or received at least one byte
    Closed,   // the peer closed the connection (receiving only)
    TimedOut, // nothing happened within the time-out
    Stopped,  // the stop flag was set while waiting
    Refused,  // connecting failed (refused, unreachable, …)
    Failed    // the system reported an error on the socket
};

// A non-blocking TCP connection. Every wait runs in steps of at most 100 ms and looks at the caller's stop
// flag between steps, so a stop takes effect within about that time. The descriptor is closed with the
// object; any descriptor number, 0 included, is a valid open socket.
class TcpSocket
{
public:
    static constexpr auto WaitStep = std::chrono::milliseconds(100);

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Creates the socket in non-blocking mode. False when the system refuses one.
    bool Open();
    bool IsOpen() const { return m_descriptor >= 0; }
    void Close();

    // Done once connected; Refused, TimedOut, Stopped or Failed otherwise.
    SocketStatus Connect(const IPv4Address& address, std::uint16_t port, std::chrono::milliseconds timeout,
                         const std::atomic<bool>& stop);
    // Sends all of data; sent counts the bytes that went out even when it fails. The time-out applies to each
    // wait for room, not to the whole send. A peer that has gone is Failed (never a signal).
    SocketStatus SendAll(std::string_view data, std::size_t& sent, std::chrono::milliseconds timeout,
                         const std::atomic<bool>& stop);
    // Waits up to the time-out for data and receives up to capacity bytes of it (Done, with received > 0), or
    // Closed at the end of the stream.
    SocketStatus Receive(char* buffer, std::size_t capacity, std::size_t& received, std::chrono::milliseconds timeout,
                         const std::atomic<bool>& stop);

private:
    enum class Direction
    {
        Read,
        Write
    };
    SocketStatus Wait(Direction direction, std::chrono::milliseconds timeout, const std::atomic<bool>& stop) const;

    int m_descriptor = -1;
};
} // namespace platform
