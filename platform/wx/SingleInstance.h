#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/wx/Knock.h"

namespace platform {

// One running copy per user. The first copy holds a lock on a file in the user's runtime folder (or,
// without a usable one, or with something else where the lock belongs, in a private folder of the
// user's in the temporary folder) and answers on a local socket there; a second copy finds the lock
// held, knocks on that socket (so the first can raise its window) and ends. The lock dies with its
// process, so a copy that was killed holds nothing; a copy that holds the lock but does not answer is
// given a few seconds, never kept waiting for.
class SingleInstanceLink
{
public:
    // name: the lock's name, e.g. "Marrowdale-<user id>"; service and topic: "Marrowdale".
    SingleInstanceLink(const std::string& name, const std::string& service);
    ~SingleInstanceLink();

    SingleInstanceLink(const SingleInstanceLink&) = delete;
    SingleInstanceLink& operator=(const SingleInstanceLink&) = delete;

    bool IsAnotherRunning() const;
    // Why this copy could take the lock nowhere although no other copy holds it (then no copy may
    // know of another); empty when it holds the lock or another does.
    const std::string& GetLockProblem() const;
    // Why the lock is not in its usual place and where it is instead; empty when it is there.
    const std::string& GetLockNotice() const;
    // Knocks on the running copy's socket and waits at most patience for its answer. A copy that holds
    // the lock but does not answer in time (stopped, or hanging) is Silent, also when it has no socket.
    KnockAnswer NotifyRunningInstance(std::chrono::milliseconds patience);
    // Starts answering the knocks of later copies: each runs onKnock, on the server's own thread. A
    // peer that connects and says nothing is dropped after a moment and keeps nobody waiting.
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
    // That folder made (0700) and ending in "/" when it is ours and closed to others; empty otherwise.
    static std::string OwnTempFolder();

private:
    // Takes the lock at path, or finds another copy holding it; why not otherwise.
    std::string TakeLock(const std::string& path);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The login id of the user running the program.
std::string GetUserId();

} // namespace platform
