/*
 * Turns a click on a result button into the end of a box: OnCommand hands the tag to EndModal,
 * which emits the result signal and then calls the derived class's Close. One flag,
 * m_closeOnResult, decides both whether the box closes and whether it fades out.
 */
#include "engine/menus/ModalMenuStateBase.h"

#include <utility>

#include "engine/host/PlayTransition.h"
#include "engine/menus/ScreenDepth.h"

namespace GFX {

namespace {
const char* const kResultPrefix = "mr_";
} // namespace

TModalMenuStateBase::TModalMenuStateBase(std::string screenName)
    : TMenuStateBase(std::move(screenName)), m_resultSignal(std::make_shared<TResultSignal>())
{
    SetModal(true);
}

TModalMenuStateBase::~TModalMenuStateBase() = default;

void TModalMenuStateBase::OnCommand(const TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    if (tag.starts_with(kResultPrefix))
        EndModal(tag);
}

bool TModalMenuStateBase::FadesOutOnExit() const
{
    return m_closeOnResult;
}

void TModalMenuStateBase::BuildScreen()
{
    TMenuStateBase::BuildScreen();
}

void TModalMenuStateBase::OnEnter()
{
    // The depth has to change before the base entry, which builds the screen.
    LowerScreenDepth();
    TMenuStateBase::OnEnter();
}

void TModalMenuStateBase::OnExit(TMenuStateBase* next)
{
    RaiseScreenDepth();
    TMenuStateBase::OnExit(next);
}

std::shared_ptr<TConnection>
TModalMenuStateBase::ConnectResultListener(TTrackableListener* listener,
                                           std::function<void(const TMyAnsiString&, bool&)> handler)
{
    std::shared_ptr<TConnection> connection = m_resultSignal->Connect(listener, std::move(handler));
    connection->SetPersistent(true);
    return connection;
}

void TModalMenuStateBase::EndModal(const std::string& command)
{
    // The listeners get the member itself by reference, so a cleared flag stays cleared for later
    // commands until something sets it again.
    m_resultSignal->Emit(command, m_closeOnResult);
    if (!m_closeOnResult)
        return;
    // The box fades out by itself; the screen below comes back without a transition of its own.
    const std::shared_ptr<TAbstractTransition> transition = GetDefaultTransition();
    const int32_t savedMode = transition ? transition->GetMode() : 0;
    if (transition)
        transition->SetMode(0);
    try {
        Close();
    } catch (...) {
        // The default transition outlives this box, so its mode must be put back on the failure
        // path too.
        if (transition)
            transition->SetMode(savedMode);
        throw;
    }
    // After Close only locals are used here, so restoring the mode does not depend on the box
    // still existing.
    if (transition)
        transition->SetMode(savedMode);
}

} // namespace GFX
