#include "engine/menus/SimpleMenuState.h"

#include <utility>

#include "engine/host/GameBase.h"

namespace GFX {

TSimpleMenuState::TSimpleMenuState(std::string screenName) : TMenuStateBase(std::move(screenName)) {}

TSimpleMenuState::~TSimpleMenuState() = default;

TMenuStateManager* TSimpleMenuState::GetMenuStateManager() const
{
    return dynamic_cast<TMenuStateManager*>(GetManager());
}

void TSimpleMenuState::OnEnter()
{
    TMenuStateBase::OnEnter();
}

void TSimpleMenuState::OnExit(const std::shared_ptr<TAbstractState>& next)
{
    OnExit(dynamic_cast<TMenuStateBase*>(next.get()));
}

} // namespace GFX
