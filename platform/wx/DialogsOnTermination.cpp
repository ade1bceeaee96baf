#include "platform/wx/DialogsOnTermination.h"

#include <algorithm>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include "platform/TerminationSignal.h"

namespace platform {

namespace {
class TerminationWatch : public wxEventLoopSourceHandler
{
public:
    explicit TerminationWatch(DialogsEndOnTermination& owner) : m_owner(owner) {}

    void OnReadWaiting() override
    {
        // Drained, or the toolkit would call again at once.
        DrainTerminationDescriptor();
        m_owner.EndModalDialogs();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    DialogsEndOnTermination& m_owner;
};
} // namespace

DialogsEndOnTermination::DialogsEndOnTermination() : m_handler(std::make_unique<TerminationWatch>(*this))
{
    const int descriptor = TerminationDescriptor();
    if (descriptor >= 0)
        m_source = wxEventLoopBase::AddSourceForFD(descriptor, m_handler.get(), wxEVENT_SOURCE_INPUT);
    Register();
}

DialogsEndOnTermination::~DialogsEndOnTermination()
{
    Unregister();
    delete m_source;
}

int DialogsEndOnTermination::Enter(wxDialog* dialog)
{
    if (IsTerminationRequested())
        return wxID_CANCEL;
    m_shown.push_back(dialog);
    return wxID_NONE;
}

void DialogsEndOnTermination::Exit(wxDialog* dialog)
{
    m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), dialog), m_shown.end());
}

void DialogsEndOnTermination::EndModalDialogs()
{
    // Ending one lets its opener go on only once its loop is left; the others end in the same go.
    const std::vector<wxDialog*> shown = m_shown;
    for (auto dialog = shown.rbegin(); dialog != shown.rend(); ++dialog)
        if ((*dialog)->IsModal())
            (*dialog)->EndModal(wxID_CANCEL);
}

} // namespace platform
