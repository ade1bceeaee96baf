#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform
{

// One running copy per user. The first copy holds the checker and answers on a local socket; a
// second copy finds the checker taken, knocks on that socket (so the first can raise its window)
// and ends.
class SingleInstanceLink
{
public:
    // name: the checker's name, e.g. "Marrowdale-<user id>"; service and topic: "Marrowdale".
    SingleInstanceLink(const std::string& name, const std::string& service);
    ~SingleInstanceLink();

    SingleInstanceLink(const SingleInstanceLink&) = delete;
    SingleInstanceLink& operator=(const SingleInstanceLink&) = delete;

    bool IsAnotherRunning() const;
    // Connects to the running copy and sends it an empty command; true when it answered at all.
    bool NotifyRunningInstance();
    // Starts answering connections: every attempt runs onKnock and is then refused.
    bool StartServer(std::function<void()> onKnock);

    // The socket path the service name stands for, in the user's runtime folder.
    static std::string ServicePath(const std::string& service);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The login id of the user running the program.
std::string GetUserId();

} // namespace platform
