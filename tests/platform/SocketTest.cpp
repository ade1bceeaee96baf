/*
 * Exercises host name resolution and the TCP socket, whose waiting calls take a time limit and a
 * stop flag and report a status. A closed socket is tried first, then one connected to a loopback
 * listener made with plain system calls. That peer stays silent, so a receive can end there
 * through its time limit or the stop flag.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using platform::IPv4Address;
using platform::SocketStatus;
using platform::TcpSocket;
using namespace std::chrono_literals;

TEST(Socket, ResolvesDottedAddressesAndNames)
{
    struct Case
    {
        const char* host;
        std::optional<IPv4Address> address;
    };
    const Case cases[] = {
        {"127.0.0.1", IPv4Address{127, 0, 0, 1}}, {"10.1.2.3", IPv4Address{10, 1, 2, 3}},
        {"localhost", IPv4Address{127, 0, 0, 1}}, {"", std::nullopt},
        {"no-such-host.invalid", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.host);
        EXPECT_EQ(platform::ResolveIPv4(testCase.host), testCase.address);
    }
}

TEST(Socket, ClosedSocketRefusesEveryOperation)
{
    const std::atomic<bool> stop{false};
    TcpSocket socket;
    EXPECT_FALSE(socket.IsOpen());
    char buffer[4];
    std::size_t count = 0;
    EXPECT_EQ(socket.Receive(buffer, sizeof(buffer), count, 10ms, stop), SocketStatus::Failed);
    EXPECT_EQ(socket.SendAll("x", count, 10ms, stop), SocketStatus::Failed);
    EXPECT_EQ(socket.Connect({127, 0, 0, 1}, 1, 10ms, stop), SocketStatus::Failed);
}

TEST(Socket, StopFlagEndsAWaitAndMovingKeepsTheConnection)
{
    // A listener that accepts nothing still completes the connection in the kernel.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // sin_port is still 0 here, so the kernel picks a free port and parallel runs do not collide.
    // The getsockname below writes the chosen port back in network byte order, hence the ntohs at
    // Connect.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    std::atomic<bool> stop{false};
    TcpSocket first;
    ASSERT_TRUE(first.Open());
    ASSERT_EQ(first.Connect({127, 0, 0, 1}, ntohs(address.sin_port), 2s, stop), SocketStatus::Done);
    TcpSocket second(std::move(first));
    // Reading the moved-from socket is deliberate: a move must leave it closed, so that one object
    // owns the descriptor.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());

    char buffer[4];
    std::size_t count = 0;
    EXPECT_EQ(second.Receive(buffer, sizeof(buffer), count, 150ms, stop), SocketStatus::TimedOut);
    stop = true;
    // The flag is already set, so the result must be Stopped, not a wait for the 10 s limit.
    EXPECT_EQ(second.Receive(buffer, sizeof(buffer), count, 10s, stop), SocketStatus::Stopped);
    second.Close();
    second.Close();
    EXPECT_FALSE(second.IsOpen());
    ::close(listener);
}
