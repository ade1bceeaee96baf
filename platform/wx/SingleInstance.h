#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// One running copy per user. The first copy holds a lock on a file in the user's runtime folder (or,
// without one, in a private folder of the user's in the temporary folder) and answers on a local socket
// there; a second copy finds the lock held, knocks on that socket (so the
// first can raise its window) and ends. The lock dies with its process, so a copy that was killed
// holds nothing; a copy that holds the lock but does not answer never keeps a new start from running.
class SingleInstanceLink
{
public:
    // name: the lock's name, e.g. "Marrowdale-<user id>"; service and topic: "Marrowdale".
    SingleInstanceLink(const std::string& name, const std::string& service);
    ~SingleInstanceLink();

    SingleInstanceLink(const SingleInstanceLink&) = delete;
    SingleInstanceLink& operator=(const SingleInstanceLink&) = delete;

    bool IsAnotherRunning() const;
    // Why this copy could not take the lock although no other copy holds it (then no copy may
    // know of another: the caller must not start); empty when it holds the lock or another does.
    const std::string& GetLockProblem() const;
    // Connects to the running copy and sends it an empty command; true when it answered.
    bool NotifyRunningInstance();
    // Starts answering connections: every attempt runs onKnock and is then refused.
    bool StartServer(std::function<void()> onKnock);

    // The socket path the service name stands for, in the user's runtime folder.
    static std::string ServicePath(const std::string& service);
    // Where the copies meet: the service path, or a short stand-in when that path does not fit a
    // socket address; empty when there is no safe place for one (then nobody knocks or answers).
    static std::string KnockAddress(const std::string& service);
    static bool FitsSocketAddress(const std::string& path);
    // The lock file the name stands for, in the same folder; empty when there is no such folder.
    static std::string LockPath(const std::string& name);
    // Without XDG_RUNTIME_DIR the lock and the socket lie here: "marrowdale-<user id>" in the
    // system's temporary folder, made 0700 and used only while it is ours and closed to others.
    static std::string PrivateTempFolder();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The login id of the user running the program.
std::string GetUserId();

} // namespace platform
