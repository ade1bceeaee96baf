/*
 * Recomputes the rect from the motor's position turned into global coordinates; the size is
 * constant, so only the place can change.
 */
#include "engine/render/DummyBlitter.h"

#include <utility>

namespace GFX {

TDummyBlitter::TDummyBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor)
    : TBlitter(parent, depth, std::move(initialMotor))
{
}

void TDummyBlitter::RecalcRect()
{
    SetCurrentRect(TMyRect(LocalToGlobalPoint(GetMotorPosition(), true), 10, 20));
}

} // namespace GFX
