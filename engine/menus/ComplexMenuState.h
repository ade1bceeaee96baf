#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "engine/menus/MenuStateBase.h"

namespace GFX {

// A screen with sub-states of its own (game play, tutorials): its sub-states' screens are built
// one layer in front of its own screen.
class TComplexMenuState : public TMenuStateBase, public TAbstractComplexState
{
public:
    explicit TComplexMenuState(std::string screenName);
    ~TComplexMenuState() override;

    TMenuStateManager* GetMenuStateManager() const override;
    // The screen's entry, then one layer forward for the sub-states.
    void OnEnter() override;
    using TMenuStateBase::OnExit;

protected:
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

} // namespace GFX
