/*
 * Builds the state's own screen before stepping the depth forward for its sub-states, and steps
 * back before its own exit, which keeps the two depth calls paired.
 */
#include "engine/menus/ComplexMenuState.h"

#include <utility>

#include "engine/host/GameBase.h"
#include "engine/menus/ScreenDepth.h"

namespace GFX {

TComplexMenuState::TComplexMenuState(std::string screenName) : TMenuStateOn(std::move(screenName)) {}

TComplexMenuState::~TComplexMenuState() = default;

void TComplexMenuState::OnEnter()
{
    TMenuStateBase::OnEnter();
    LowerScreenDepth();
}

void TComplexMenuState::OnExit(const std::shared_ptr<TAbstractState>& next)
{
    RaiseScreenDepth();
    TMenuStateOn::OnExit(next);
}

} // namespace GFX
