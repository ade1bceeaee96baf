#include "platform/wx/SingleInstance.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/wx/Knock.h"
#include "platform/wx/KnockServer.h"

namespace platform {

namespace {
const char* const kTopic = "Marrowdale";
} // namespace

struct SingleInstanceLink::Impl
{
    int lockFile = -1;
    bool anotherHoldsLock = false;
    std::string lockProblem;
    std::string lockNotice;
    std::unique_ptr<KnockServer> server;
    std::string service;
};

SingleInstanceLink::SingleInstanceLink(const std::string& name, const std::string& service)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->service = KnockAddress(service);
    // The lock's usual place may be unusable (something else in its way, a runtime folder that is gone):
    // then the lock is kept in the private folder in the temporary folder, where every copy that meets
    // the same trouble looks for it too.
    const std::string path = LockPath(name);
    const std::string noPrivateFolder = "there is no private folder for the lock (XDG_RUNTIME_DIR is not set or "
                                        "not usable, and " +
                                        PrivateTempFolder() + " cannot be made ours)";
    if (path.empty()) {
        m_impl->lockProblem = noPrivateFolder;
        return;
    }
    const std::string problem = TakeLock(path);
    if (problem.empty())
        return;
    const std::string folder = OwnTempFolder();
    const std::string fallback = folder.empty() ? std::string() : folder + name + ".lock";
    if (fallback.empty() || fallback == path) {
        m_impl->lockProblem = problem + (folder.empty() ? ", and " + noPrivateFolder : std::string());
        return;
    }
    const std::string fallbackProblem = TakeLock(fallback);
    if (fallbackProblem.empty())
        m_impl->lockNotice = problem + "; the lock is kept in " + fallback + " instead";
    else
        m_impl->lockProblem = problem + ", and " + fallbackProblem;
}

std::string SingleInstanceLink::TakeLock(const std::string& path)
{
    // Only a plain file is a lock: never follow a link, never wait on a pipe or a device.
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file < 0)
        return "the lock " + path + " cannot be opened: " + std::strerror(errno);
    struct stat info
    {
    };
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(file);
        return "the lock " + path + " is not a plain file";
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(file);
        if (error == EWOULDBLOCK) {
            m_impl->anotherHoldsLock = true;
            return {};
        }
        return "the lock " + path + " cannot be taken: " + std::strerror(error);
    }
    m_impl->lockFile = file;
    return {};
}

SingleInstanceLink::~SingleInstanceLink()
{
    if (m_impl->lockFile >= 0)
        ::close(m_impl->lockFile);
}

bool SingleInstanceLink::IsAnotherRunning() const
{
    return m_impl->anotherHoldsLock;
}

const std::string& SingleInstanceLink::GetLockProblem() const
{
    return m_impl->lockProblem;
}

const std::string& SingleInstanceLink::GetLockNotice() const
{
    return m_impl->lockNotice;
}

KnockAnswer SingleInstanceLink::NotifyRunningInstance(std::chrono::milliseconds patience)
{
    const KnockAnswer answer = KnockOnSocket(m_impl->service, kTopic, patience, m_impl->anotherHoldsLock);
    // The copy that holds the lock is alive, socket or not: it just does not answer.
    return answer == KnockAnswer::NoListener && m_impl->anotherHoldsLock ? KnockAnswer::Silent : answer;
}

bool SingleInstanceLink::StartServer(std::function<void()> onKnock)
{
    if (m_impl->service.empty())
        return false;
    m_impl->server = std::make_unique<KnockServer>(kTopic, std::move(onKnock));
    if (!m_impl->server->Start(m_impl->service)) {
        m_impl->server.reset();
        return false;
    }
    return true;
}

namespace {
// Only a real folder of ours that nobody else may write into: in a folder others can write, another
// user could make our lock or socket first and answer, or refuse, in our name.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat info
    {
    };
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

// A runtime folder that can hold the lock and the socket: a folder of the user's.
bool IsUsableRuntimeFolder(const std::string& folder)
{
    struct stat info
    {
    };
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The user's runtime folder, or without a usable one the private folder in the temporary folder; empty
// when neither can be had.
std::string RuntimeFolder()
{
    const std::string runtime = GetEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsUsableRuntimeFolder(runtime))
        return WithTrailingSlash(runtime);
    return SingleInstanceLink::OwnTempFolder();
}
} // namespace

std::string SingleInstanceLink::OwnTempFolder()
{
    const std::string folder = PrivateTempFolder();
    ::mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder + "/" : std::string();
}

std::string SingleInstanceLink::PrivateTempFolder()
{
    return WithTrailingSlash(GetSystemTempFolder()) + "marrowdale-" + GetUserId();
}

std::string SingleInstanceLink::ServicePath(const std::string& service)
{
    const std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + service + "-" + GetUserId() + ".socket";
}

bool SingleInstanceLink::FitsSocketAddress(const std::string& path)
{
    return !path.empty() && path.size() < sizeof(sockaddr_un{}.sun_path);
}

// A socket path longer than a socket address holds would be cut to an empty name, which every copy
// of the game on the machine shares: a new start could knock on somebody else's game and end. Such a
// path is stood for by a short one in a folder of the user's own in the system's temporary folder,
// named by a hash of the long path, so that copies with different runtime folders stay apart.
std::string SingleInstanceLink::KnockAddress(const std::string& service)
{
    const std::string path = ServicePath(service);
    if (path.empty())
        return {};
    if (FitsSocketAddress(path))
        return path;
    const std::string folder = OwnTempFolder();
    if (folder.empty())
        return {};
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string shortPath = folder + service + "-" + hex + ".socket";
    return FitsSocketAddress(shortPath) ? shortPath : std::string();
}

std::string SingleInstanceLink::LockPath(const std::string& name)
{
    const std::string folder = RuntimeFolder();
    return folder.empty() ? std::string() : folder + name + ".lock";
}

std::string GetUserId()
{
    return std::to_string(::getuid());
}

} // namespace platform
