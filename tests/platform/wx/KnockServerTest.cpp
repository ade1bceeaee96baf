// The running copy answers every knock, whatever else connects to its socket: a peer that says nothing
// or too little is dropped after a moment and never keeps a knock waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/wx/Knock.h"
#include "platform/wx/KnockServer.h"
#include "platform/wx/SingleInstance.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::KnockAnswer;
using platform::KnockServer;
using namespace std::chrono_literals;

// A connection to the socket that sends the bytes given and then only listens.
class Peer
{
public:
    Peer(const std::string& path, const std::string& bytes) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    ~Peer() { ::close(m_fd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // What the server sent before it hung up; "timeout" when it did neither within a minute.
    std::string HeardUntilHangUp() const
    {
        std::string heard;
        for (;;) {
            pollfd entry{m_fd, POLLIN, 0};
            if (::poll(&entry, 1, 60000) != 1)
                return "timeout";
            char byte = 0;
            if (::recv(m_fd, &byte, 1, 0) != 1)
                return heard;
            heard += byte;
        }
    }

private:
    int m_fd;
};

const std::string kRequest("\x0a\x0a\0\0\0Marrowdale", 15);

struct QuietCase
{
    const char* what;
    std::string bytes;
    int count;
};

const QuietCase kQuietCases[] = {
    {"a peer that says nothing", "", 1},
    {"a peer that says half a request", kRequest.substr(0, 8), 1},
    {"more silent peers than are kept at once", "", 40},
};

class KnockServerTest : public ::testing::Test
{
protected:
    std::string SocketPath() const { return m_folder.Path() + "knock.socket"; }

    std::unique_ptr<KnockServer> StartServer(std::chrono::milliseconds peerPatience)
    {
        auto server = std::make_unique<KnockServer>(
            "Marrowdale", [this] { ++m_knocks; }, peerPatience);
        EXPECT_TRUE(server->Start(SocketPath()));
        return server;
    }

    testsupport::TempFolder m_folder{"knock-server"};
    std::atomic<int> m_knocks{0};
};

} // namespace

TEST_F(KnockServerTest, AKnockIsTakenAndAnswered)
{
    const auto server = StartServer(1h);
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::Answered);
    EXPECT_EQ(m_knocks, 1);
    EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::Answered);
    EXPECT_EQ(m_knocks, 2);
}

// The quiet peers are never dropped here while the knock is going on: only serving them side by side
// answers it.
TEST_F(KnockServerTest, PeersThatSayTooLittleKeepNoKnockWaiting)
{
    const auto server = StartServer(1h);
    for (const QuietCase& c : kQuietCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < c.count; ++i)
            peers.push_back(std::make_unique<Peer>(SocketPath(), c.bytes));
        const int before = m_knocks;
        EXPECT_EQ(platform::KnockOnSocket(SocketPath(), "Marrowdale", 60s, false), KnockAnswer::Answered);
        EXPECT_EQ(m_knocks, before + 1);
    }
}

TEST_F(KnockServerTest, APeerThatIsNoKnockIsHungUpOnUnanswered)
{
    const auto server = StartServer(50ms);
    const QuietCase cases[] = {
        {"nothing said", "", 1},
        {"half a request", kRequest.substr(0, 8), 1},
        {"another topic", std::string("\x0a\x0a\0\0\0Marrowdalf", 15), 1},
        {"another message", std::string("\x01\x11\x01\0\0\0\0", 7), 1},
        {"a topic of four gigabytes", std::string("\x0a\xff\xff\xff\xff", 5), 1},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Peer peer(SocketPath(), c.bytes);
        EXPECT_EQ(peer.HeardUntilHangUp(), "");
    }
    EXPECT_EQ(m_knocks, 0);
}

// The running game's link answers a second copy while something else sits silent on its socket.
TEST_F(KnockServerTest, ASecondCopyHandsOverBesideASilentPeer)
{
    const testsupport::ScopedEnvironment runtime("XDG_RUNTIME_DIR", m_folder.Path());
    platform::SingleInstanceLink first("Marrowdale-test", "Marrowdale");
    ASSERT_TRUE(first.StartServer([this] { ++m_knocks; }));
    const Peer silent(platform::SingleInstanceLink::KnockAddress("Marrowdale"), "");
    platform::SingleInstanceLink second("Marrowdale-test", "Marrowdale");
    ASSERT_TRUE(second.IsAnotherRunning());
    EXPECT_EQ(second.NotifyRunningInstance(60s), KnockAnswer::Answered);
    EXPECT_EQ(m_knocks, 1);
}
