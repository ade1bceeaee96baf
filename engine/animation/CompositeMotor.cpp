/*
 * Merges two owned motors into one: a start time goes to both, and position, running state and end
 * are derived from both.
 */
#include "engine/animation/CompositeMotor.h"

#include <stdexcept>

namespace GFX {

TCompositeMotor::TCompositeMotor(std::unique_ptr<TBlitMotor> first, std::unique_ptr<TBlitMotor> second,
                                 int32_t combination)
    : m_first(std::move(first)), m_second(std::move(second)), m_combination(combination)
{
    // Checking once here lets the other methods dereference both parts freely.
    if (!m_first || !m_second)
        throw std::invalid_argument("a composite motor needs two parts");
}

bool TCompositeMotor::IsRunning() const
{
    // A part that ended sooner is still asked for its position while the other runs.
    return m_first->IsRunning() || m_second->IsRunning();
}

TMyPoint TCompositeMotor::ComputePosition(const TMyTime& time)
{
    const TMyPoint a = m_first->ComputePosition(time);
    const TMyPoint b = m_second->ComputePosition(time);
    // Parts at (10, 4) and (4, 2) give (14, 6) as sum and (7, 3) as midpoint.
    return m_combination == 0 ? AddPoints(a, b) : PointMidpoint(a, b);
}

void TCompositeMotor::SetStartTime(const TMyTime& time)
{
    m_first->SetStartTime(time);
    m_second->SetStartTime(time);
}

TMyTime TCompositeMotor::GetEndTime() const
{
    const TMyTime a = m_first->GetEndTime();
    const TMyTime b = m_second->GetEndTime();
    return a < b ? b : a;
}

} // namespace GFX
