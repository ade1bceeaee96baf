#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "engine/menus/MenuStateBase.h"

namespace GFX {

// A screen that is a state of its own: entering the state enters the screen, leaving it leaves
// the screen (handing on the next state when that is a menu state).
class TSimpleMenuState : public TMenuStateBase, public TAbstractState
{
public:
    explicit TSimpleMenuState(std::string screenName);
    ~TSimpleMenuState() override;

    TMenuStateManager* GetMenuStateManager() const override;
    // Both the state's and the screen's entry: a screen that overrides it must call this.
    void OnEnter() override;
    using TMenuStateBase::OnExit;

protected:
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

} // namespace GFX
