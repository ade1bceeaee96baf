#include "platform/wx/KnockServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/wx/KnockWire.h"

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// Connections waiting to say their piece at once; beyond that the oldest is dropped.
constexpr std::size_t kMostPeers = 32;

struct Peer
{
    int fd;
    Clock::time_point deadline;
    std::string received;
};

enum class Request
{
    Incomplete,
    Knock,
    Foreign
};

// What the bytes a peer sent so far make of it: the knock's own request, the start of it, or anything else.
Request ReadRequest(const std::string& bytes, const std::string& topic)
{
    const std::string request = knockwire::ConnectRequest(topic);
    const std::size_t compared = std::min(bytes.size(), request.size());
    if (bytes.compare(0, compared, request, 0, compared) != 0)
        return Request::Foreign;
    return bytes.size() < request.size() ? Request::Incomplete : Request::Knock;
}
} // namespace

struct KnockServer::Impl
{
    std::string topic;
    std::function<void()> onKnock;
    std::chrono::milliseconds peerPatience;
    std::string path;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::deque<Peer> peers;
    std::thread thread;

    void Serve();
    int Timeout() const;
    void AcceptAll();
    // Reads what the peer sent; false once it is done with (answered, foreign or gone).
    bool Listen(Peer& peer);
    void Answer(const Peer& peer);
};

KnockServer::KnockServer(std::string topic, std::function<void()> onKnock, std::chrono::milliseconds peerPatience)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->topic = std::move(topic);
    m_impl->onKnock = std::move(onKnock);
    m_impl->peerPatience = peerPatience;
}

KnockServer::~KnockServer()
{
    if (m_impl->thread.joinable()) {
        const char stop = 0;
        while (::write(m_impl->wake[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_impl->thread.join();
    }
    for (const Peer& peer : m_impl->peers)
        ::close(peer.fd);
    for (const int fd : {m_impl->listener, m_impl->wake[0], m_impl->wake[1]})
        if (fd >= 0)
            ::close(fd);
    if (m_impl->listener >= 0)
        ::unlink(m_impl->path.c_str());
}

bool KnockServer::Start(const std::string& path)
{
    sockaddr_un address{};
    if (m_impl->thread.joinable() || path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return false;
    // A socket left behind by a copy that crashed would block the name.
    ::unlink(path.c_str());
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0) {
        ::close(listener);
        return false;
    }
    m_impl->listener = listener;
    m_impl->path = path;
    if (::pipe2(m_impl->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Serve(); });
    return true;
}

void KnockServer::Impl::Serve()
{
    for (;;) {
        std::vector<pollfd> entries{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        for (const Peer& peer : peers)
            entries.push_back({peer.fd, POLLIN, 0});
        const int ready = ::poll(entries.data(), entries.size(), Timeout());
        if (ready < 0 && errno != EINTR)
            return;
        if (entries[0].revents != 0)
            return;
        // Peers first: the entries stand for the peers as they were before this pass accepts more.
        std::deque<Peer> kept;
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Peer& peer = peers[i];
            const bool open = ready <= 0 || entries[2 + i].revents == 0 || Listen(peer);
            if (open && Clock::now() < peer.deadline)
                kept.push_back(std::move(peer));
            else
                ::close(peer.fd);
        }
        peers = std::move(kept);
        if (ready > 0 && entries[1].revents != 0)
            AcceptAll();
    }
}

int KnockServer::Impl::Timeout() const
{
    if (peers.empty())
        return -1;
    Clock::time_point soonest = peers.front().deadline;
    for (const Peer& peer : peers)
        soonest = std::min(soonest, peer.deadline);
    return knockwire::MillisecondsUntil(soonest);
}

void KnockServer::Impl::AcceptAll()
{
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (peers.size() >= kMostPeers) {
            ::close(peers.front().fd);
            peers.pop_front();
        }
        peers.push_back({fd, Clock::now() + peerPatience, {}});
    }
}

bool KnockServer::Impl::Listen(Peer& peer)
{
    char bytes[64];
    for (;;) {
        const ssize_t count = ::recv(peer.fd, bytes, sizeof bytes, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (count <= 0)
            return false;
        peer.received.append(bytes, std::size_t(count));
        switch (ReadRequest(peer.received, topic)) {
        case Request::Incomplete:
            continue;
        case Request::Knock:
            Answer(peer);
            return false;
        case Request::Foreign:
            return false;
        }
    }
}

// The knock is taken before it is answered. The knocking copy ends once it has the answer; what it
// sends after that is of no matter here.
void KnockServer::Impl::Answer(const Peer& peer)
{
    if (onKnock)
        onKnock();
    ::send(peer.fd, &knockwire::kIpcConnect, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace platform
