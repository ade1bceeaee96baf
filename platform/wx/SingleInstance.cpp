#include "platform/wx/SingleInstance.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/ipc.h>
#include <wx/log.h>

#include "platform/Environment.h"
#include "platform/Folders.h"

namespace platform
{

namespace
{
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
    std::unique_ptr<KnockServer> server;
    std::string service;
};

SingleInstanceLink::SingleInstanceLink(const std::string& name, const std::string& service)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->service = KnockAddress(service);
    // A lock file we cannot open or lock for any other reason (another user's file in a shared
    // folder, a folder that is gone) does not stop the game: only a live lock of a copy does.
    m_impl->lockFile = ::open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_impl->lockFile < 0)
        return;
    if (::flock(m_impl->lockFile, LOCK_EX | LOCK_NB) != 0) {
        m_impl->anotherHoldsLock = errno == EWOULDBLOCK;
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

namespace
{
std::string RuntimeFolder()
{
    std::string folder = GetEnvironment("XDG_RUNTIME_DIR");
    if (folder.empty())
        folder = GetSystemTempFolder();
    return WithTrailingSlash(folder);
}
} // namespace

std::string SingleInstanceLink::ServicePath(const std::string& service)
{
    return RuntimeFolder() + service + "-" + GetUserId() + ".socket";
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
    if (FitsSocketAddress(path))
        return path;
    const std::string folder = WithTrailingSlash(GetSystemTempFolder()) + "marrowdale-" + GetUserId();
    ::mkdir(folder.c_str(), 0700);
    struct stat info{};
    // Only a real folder of ours that nobody else may write into: another user could otherwise
    // answer in our name.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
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
    return RuntimeFolder() + name + ".lock";
}

std::string GetUserId()
{
    return std::to_string(::getuid());
}

} // namespace platform
