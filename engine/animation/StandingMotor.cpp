/*
 * Answers every position query with one stored point, so the clock matters only for deciding when
 * the motor has finished.
 */
#include "engine/animation/StandingMotor.h"

namespace GFX {

// The other motor is only sampled here; no reference to it is kept.
TStandingMotor::TStandingMotor(TBlitMotor& motor)
    : m_endTime(TMyTime::Now()), m_startTime(TMyTime::Now()), m_point(motor.GetPositionAt(TMyTime::Now()))
{
    // Without the flag, a queue would try to create a follow-up once this motor finished alone.
    SetNoFollowUp(true);
}

TStandingMotor::TStandingMotor(const TMyPoint& point, const TMyTime& startTime, const TMyTime& endTime)
    : m_endTime(endTime), m_startTime(startTime), m_point(point)
{
    SetNoFollowUp(true);
}

TStandingMotor::TStandingMotor(const TMyPoint& point)
    : m_endTime(TMyTime::Now()), m_startTime(TMyTime::Now()), m_point(point)
{
    SetNoFollowUp(true);
}

bool TStandingMotor::IsRunning() const
{
    return TMyTime::Now() < m_endTime;
}

TMyPoint TStandingMotor::GetPositionAt(const TMyTime&)
{
    return m_point;
}

TMyPoint TStandingMotor::ComputePosition(const TMyTime&)
{
    return m_point;
}

TMyPoint TStandingMotor::GetPreviousPosition() const
{
    return m_point;
}

void TStandingMotor::SetStartTime(const TMyTime& time)
{
    // Taken before the start is overwritten: an interval from 1000 to 1500 ms moved to 2000 ends
    // at 2500.
    const int64_t duration = TMyTime::Minus(m_endTime, m_startTime).ToMilliseconds();
    m_startTime = time;
    m_endTime = TMyTime::PlusMilliseconds(time, static_cast<int32_t>(duration));
}

TMyTime TStandingMotor::GetEndTime() const
{
    return m_endTime;
}

} // namespace GFX
