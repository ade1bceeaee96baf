/*
 * Leaves all timing to the one interval function it owns, so running state, start and end cannot
 * drift apart between motor and function.
 */
#include "engine/animation/MovingMotor.h"

#include <stdexcept>

namespace GFX {

TMovingMotor::TMovingMotor(std::unique_ptr<TTimeIntervalFactorizer> function) : m_function(std::move(function))
{
    // Tests the member because the parameter is already empty after the move.
    if (!m_function)
        throw std::invalid_argument("a moving motor needs a time-interval function");
}

bool TMovingMotor::IsRunning() const
{
    return m_function->IsRunning(TMyTime::Now());
}

void TMovingMotor::SetStartTime(const TMyTime& time)
{
    m_function->SetStartTime(time);
}

TMyTime TMovingMotor::GetEndTime() const
{
    return m_function->GetEnd();
}

} // namespace GFX
