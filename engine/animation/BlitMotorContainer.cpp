/*
 * Turns the front of the queue into a position and a moved flag, and supplies the standing motor
 * that follows a finished entry.
 */
#include "engine/animation/BlitMotorContainer.h"

#include "engine/animation/StandingMotor.h"

namespace GFX {

TBlitMotorContainer::TBlitMotorContainer(std::unique_ptr<TBlitMotor> first) : TTIFUserContainer(std::move(first)) {}

void TBlitMotorContainer::ApplyFront()
{
    m_previousPosition = m_currentPosition;
    // When the cast fails, both positions are equal and the moved flag clears.
    if (auto* motor = dynamic_cast<TBlitMotor*>(&GetFront()))
        m_currentPosition = motor->GetPositionAt(GetLastUpdateTime());
    m_moved = m_previousPosition == m_currentPosition ? 0 : 1;
}

std::unique_ptr<TBlitMotor> TBlitMotorContainer::CreateStandingMotor(TBlitMotor& finished)
{
    return std::make_unique<TStandingMotor>(finished);
}

std::unique_ptr<TTIFUser> TBlitMotorContainer::CreateFollowUp(TTIFUser& finished)
{
    if (auto* motor = dynamic_cast<TBlitMotor*>(&finished))
        return CreateStandingMotor(*motor);
    // Without a motor to ask, the container's last position is kept.
    return std::make_unique<TStandingMotor>(m_currentPosition);
}

} // namespace GFX
