#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "engine/menus/ModalMenuStateBase.h"

namespace GFX {

// A box that is a state of its own on a history manager: it is pushed over the screen below and
// pops itself when it closes, which enters that screen again.
class TModalSimpleMenuState : public TModalMenuStateBase, public TAbstractState
{
public:
    explicit TModalSimpleMenuState(std::string screenName);
    ~TModalSimpleMenuState() override;

    TMenuStateManager* GetMenuStateManager() const override;
    void OnEnter() override;
    using TModalMenuStateBase::OnExit;
    // Pops the box off its manager, which must keep a history; any other manager (or none) raises
    // TFatalException.
    void Close() override;

protected:
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

} // namespace GFX
