#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "engine/menus/MenuStateOn.h"

namespace GFX {

// A screen with sub-states of its own (game play, tutorials): its sub-states' screens are built
// one layer in front of its own screen.
class TComplexMenuState : public TMenuStateOn<TAbstractComplexState>
{
public:
    explicit TComplexMenuState(std::string screenName);
    ~TComplexMenuState() override;

    // The screen's entry, then one layer forward for the sub-states.
    void OnEnter() override;
    using TMenuStateOn::OnExit;

protected:
    // One layer back, then the screen's exit.
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;
};

} // namespace GFX
