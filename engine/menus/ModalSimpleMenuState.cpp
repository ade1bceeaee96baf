/*
 * Joins the modal box behaviour to a state that sits directly on a state manager. The manager's
 * exit call is passed on to the box's own exit, and closing means popping the current state off a
 * history manager.
 */
#include "engine/menus/ModalSimpleMenuState.h"

#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StateManager.h"
#include "engine/host/GameBase.h"

namespace GFX {

TModalSimpleMenuState::TModalSimpleMenuState(std::string screenName) : TModalMenuStateBase(std::move(screenName)) {}

TModalSimpleMenuState::~TModalSimpleMenuState() = default;

TMenuStateManager* TModalSimpleMenuState::GetMenuStateManager() const
{
    return dynamic_cast<TMenuStateManager*>(GetManager());
}

void TModalSimpleMenuState::OnEnter()
{
    TModalMenuStateBase::OnEnter();
}

void TModalSimpleMenuState::OnExit(const std::shared_ptr<TAbstractState>& next)
{
    // A next state that is null or no menu state arrives as null, so the box is then left as if no
    // menu screen followed.
    OnExit(dynamic_cast<TMenuStateBase*>(next.get()));
}

void TModalSimpleMenuState::Close()
{
    // Only a history manager can go back to the screen below the box.
    auto* manager = dynamic_cast<THistoryStateManager*>(GetManager());
    if (manager == nullptr)
        throw TFatalException("modal state " + GetScreenName() +
                              " cannot close: its state manager keeps no history to go back to");
    manager->PopState();
}

} // namespace GFX
