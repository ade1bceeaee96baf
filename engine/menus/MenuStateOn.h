#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/foundation/State.h"
#include "engine/menus/MenuStateBase.h"

namespace GFX {

class TMenuStateManager;

// The manager as the game host's menu-state manager; null when it is another kind or none.
TMenuStateManager* AsMenuStateManager(TAbstractStateManager* manager);

// What a simple and a complex menu state share: a screen that is a state of the kind State
// (TAbstractState or TAbstractComplexState). Leaving the state leaves the screen, handing on the
// next state when that is a menu state.
template <class State> class TMenuStateOn : public TMenuStateBase, public State
{
public:
    explicit TMenuStateOn(std::string screenName) : TMenuStateBase(std::move(screenName)) {}

    TMenuStateManager* GetMenuStateManager() const override { return AsMenuStateManager(this->GetManager()); }
    using TMenuStateBase::OnExit;

protected:
    void OnExit(const std::shared_ptr<TAbstractState>& next) override
    {
        OnExit(dynamic_cast<TMenuStateBase*>(next.get()));
    }
};

} // namespace GFX
