/*
 * Passes the screen name on to the menu base class and forwards the state's entry to it unchanged.
 */
#include "engine/menus/SimpleMenuState.h"

#include <utility>

#include "engine/host/GameBase.h"

namespace GFX {

TSimpleMenuState::TSimpleMenuState(std::string screenName) : TMenuStateOn(std::move(screenName)) {}

TSimpleMenuState::~TSimpleMenuState() = default;

void TSimpleMenuState::OnEnter()
{
    TMenuStateBase::OnEnter();
}

} // namespace GFX
