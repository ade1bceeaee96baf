/*
 * Declares a mood that adds just its face to the shared behaviour.
 */
#pragma once

#include "game/screens/StatueExpressionBase.h"

namespace NoNo {

class TStatueHappyState : public TStatueExpressionBase
{
public:
    using TStatueExpressionBase::TStatueExpressionBase;

protected:
    void OnEnter() override;
};

} // namespace NoNo
