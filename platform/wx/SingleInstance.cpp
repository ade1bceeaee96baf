#include "platform/wx/SingleInstance.h"

#include <unistd.h>
#include <wx/ipc.h>
#include <wx/log.h>
#include <wx/snglinst.h>

#include "platform/Environment.h"
#include "platform/Folders.h"

namespace platform
{

namespace
{
const char* const kTopic = "Marrowdale";

class KnockServer : public wxServer
{
public:
    explicit KnockServer(std::function<void()> onKnock) : m_onKnock(std::move(onKnock)) {}

    // Every attempt is refused whatever the topic: the knock itself is the message.
    wxConnectionBase* OnAcceptConnection(const wxString& /*topic*/) override
    {
        if (m_onKnock)
            m_onKnock();
        return nullptr;
    }

private:
    std::function<void()> m_onKnock;
};

class KnockConnection : public wxConnection
{
public:
    bool OnExec(const wxString& /*topic*/, const wxString& /*data*/) override { return true; }
};

class KnockClient : public wxClient
{
public:
    wxConnectionBase* OnMakeConnection() override { return new KnockConnection; }
};
} // namespace

struct SingleInstanceLink::Impl
{
    wxSingleInstanceChecker checker;
    std::unique_ptr<KnockServer> server;
    std::string service;
};

SingleInstanceLink::SingleInstanceLink(const std::string& name, const std::string& service)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->service = ServicePath(service);
    // The checker's lock file lives in the home folder, which tests redirect.
    m_impl->checker.Create(wxString::FromUTF8(name), wxString::FromUTF8(GetHomeFolder()));
}

SingleInstanceLink::~SingleInstanceLink() = default;

bool SingleInstanceLink::IsAnotherRunning() const
{
    return m_impl->checker.IsAnotherRunning();
}

bool SingleInstanceLink::NotifyRunningInstance()
{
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
    // A socket left behind by a copy that crashed would block the name.
    ::unlink(m_impl->service.c_str());
    m_impl->server = std::make_unique<KnockServer>(std::move(onKnock));
    if (!m_impl->server->Create(wxString::FromUTF8(m_impl->service))) {
        m_impl->server.reset();
        return false;
    }
    return true;
}

std::string SingleInstanceLink::ServicePath(const std::string& service)
{
    std::string folder = GetEnvironment("XDG_RUNTIME_DIR");
    if (folder.empty())
        folder = GetSystemTempFolder();
    return WithTrailingSlash(folder) + service + "-" + GetUserId() + ".socket";
}

std::string GetUserId()
{
    return std::to_string(::getuid());
}

} // namespace platform
