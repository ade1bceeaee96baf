#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Answers the knocks of later copies on the single-instance socket, in the words the knock speaks
// (the toolkit's IPC connect request and its reply). It serves on a thread of its own and gives every
// connection a short time to say its piece: a peer that connects and says nothing, or too little, is
// dropped after that time and never keeps the game or another knock waiting.
class KnockServer
{
public:
    static constexpr std::chrono::milliseconds kPeerPatience{2000};

    // onKnock runs on the server's thread for every knock that asks for the topic.
    KnockServer(std::string topic, std::function<void()> onKnock,
                std::chrono::milliseconds peerPatience = kPeerPatience);
    ~KnockServer();

    KnockServer(const KnockServer&) = delete;
    KnockServer& operator=(const KnockServer&) = delete;

    // Listens at path (a socket left there is replaced) and starts serving; false when it cannot.
    bool Start(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
