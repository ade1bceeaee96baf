#pragma once

#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "engine/menus/MenuStateOn.h"

namespace GFX {

// A screen that is a state of its own: entering the state enters the screen, leaving it leaves
// the screen.
class TSimpleMenuState : public TMenuStateOn<TAbstractState>
{
public:
    explicit TSimpleMenuState(std::string screenName);
    ~TSimpleMenuState() override;

    // Both the state's and the screen's entry: a screen that overrides it must call this.
    void OnEnter() override;
};

} // namespace GFX
