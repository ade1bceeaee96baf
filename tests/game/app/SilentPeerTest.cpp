// Something of the player's own that connects to the running game's single-instance socket and says
// nothing keeps neither the game nor a later copy waiting.

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/game/app/GameProgram.h"

using namespace gameprogram;

namespace {
// A connection that says nothing and is held open for the whole test.
class SilentPeer
{
public:
    explicit SilentPeer(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_connected = ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SilentPeer() { ::close(m_fd); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool IsConnected() const { return m_connected; }

private:
    int m_fd;
    bool m_connected = false;
};
} // namespace

// The test's name is part of the socket's path, which a socket address must hold: it stays short.
TEST_F(GameProgramTest, ASilentPeerOnTheSocketKeepsNoCopyWaiting)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the game needs a display: run the tests under xvfb-run";
    StartFromSharedPictures();
    const pid_t first = Start({}, kDummyVideo);
    ASSERT_TRUE(WaitForLogLine(kRunning, kStartLimit)) << Output(0);
    const fs::path socket = m_root / "runtime" / ("Marrowdale-" + std::to_string(::getuid()) + ".socket");
    const SilentPeer peer(socket.string());
    ASSERT_TRUE(peer.IsConnected());
    // The second copy hands over (no box asking whether to start beside a copy that does not answer).
    const pid_t second = Start({}, kDummyVideo);
    EXPECT_EQ(WaitForExit(second, 30s), 0) << Output(1);
    EXPECT_EQ(Output(1).find("MessageBox"), std::string::npos) << Output(1);
    // The first copy's frame loop goes on: it ends in order on request, the silent peer still connected.
    EXPECT_EQ(::kill(first, 0), 0) << "the first copy ended";
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, kExitLimit), 0) << Output(0);
}
