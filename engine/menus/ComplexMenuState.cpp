#include "engine/menus/ComplexMenuState.h"

#include <utility>

#include "engine/host/GameBase.h"
#include "engine/menus/ScreenDepth.h"

namespace GFX {

TComplexMenuState::TComplexMenuState(std::string screenName) : TMenuStateBase(std::move(screenName)) {}

TComplexMenuState::~TComplexMenuState() = default;

TMenuStateManager* TComplexMenuState::GetMenuStateManager() const
{
    return dynamic_cast<TMenuStateManager*>(GetManager());
}

void TComplexMenuState::OnEnter()
{
    TMenuStateBase::OnEnter();
    LowerScreenDepth();
}

void TComplexMenuState::OnExit(const std::shared_ptr<TAbstractState>& next)
{
    RaiseScreenDepth();
    OnExit(dynamic_cast<TMenuStateBase*>(next.get()));
}

} // namespace GFX
