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
#include <wx/ipc.h>
#include <wx/log.h>

#include "platform/Environment.h"
#include "platform/Folders.h"

namespace platform {

namespace {
const char* const kTopic = "Marrowdale";

class KnockConnection : public wxConnection
{
public:
    bool OnExec(const wxString& /*topic*/, const wxString& /*data*/) override { return true; }
};

class KnockServer : public wxServer
{
public:
    explicit KnockServer(std::function<void()> onKnock) : m_onKnock(std::move(onKnock)) {}

    // The knock itself is the message; the connection only tells the knocking copy that this one
    // answers (it ends when that copy disconnects).
    wxConnectionBase* OnAcceptConnection(const wxString& /*topic*/) override
    {
        if (m_onKnock)
            m_onKnock();
        return new KnockConnection;
    }

private:
    std::function<void()> m_onKnock;
};

class KnockClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override { return new KnockConnection; }
};
} // namespace

struct SingleInstanceLink::Impl
{
    int lockFile = -1;
    bool anotherHoldsLock = false;
    std::string lockProblem;
    std::unique_ptr<KnockServer> server;
    std::string service;
};

SingleInstanceLink::SingleInstanceLink(const std::string& name, const std::string& service)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->service = KnockAddress(service);
    const std::string path = LockPath(name);
    if (path.empty()) {
        m_impl->lockProblem = "there is no private folder for the lock (XDG_RUNTIME_DIR is not set and " +
                              PrivateTempFolder() + " cannot be made ours)";
        return;
    }
    m_impl->lockFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_impl->lockFile < 0) {
        m_impl->lockProblem = "the lock " + path + " cannot be opened: " + std::strerror(errno);
        return;
    }
    if (::flock(m_impl->lockFile, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_impl->anotherHoldsLock = error == EWOULDBLOCK;
        if (!m_impl->anotherHoldsLock)
            m_impl->lockProblem = "the lock " + path + " cannot be taken: " + std::strerror(error);
        ::close(m_impl->lockFile);
        m_impl->lockFile = -1;
    }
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

bool SingleInstanceLink::NotifyRunningInstance()
{
    if (m_impl->service.empty())
        return false;
    wxLogNull quiet;
    KnockClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", wxString::FromUTF8(m_impl->service), kTopic));
    if (!connection)
        return false;
    connection->Execute(wxString());
    connection->Disconnect();
    return true;
}

bool SingleInstanceLink::StartServer(std::function<void()> onKnock)
{
    if (m_impl->service.empty())
        return false;
    // A socket left behind by a copy that crashed would block the name.
    ::unlink(m_impl->service.c_str());
    m_impl->server = std::make_unique<KnockServer>(std::move(onKnock));
    if (!m_impl->server->Create(wxString::FromUTF8(m_impl->service))) {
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

// The user's runtime folder, or without one a private folder in the temporary folder; empty when
// neither can be had.
std::string RuntimeFolder()
{
    const std::string runtime = GetEnvironment("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return WithTrailingSlash(runtime);
    const std::string folder = SingleInstanceLink::PrivateTempFolder();
    ::mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder + "/" : std::string();
}
} // namespace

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
    const std::string folder = PrivateTempFolder();
    ::mkdir(folder.c_str(), 0700);
    if (!IsPrivateFolder(folder))
        return {};
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : path)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string shortPath = folder + "/" + service + "-" + hex + ".socket";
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
