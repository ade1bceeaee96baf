#pragma once

#include "engine/animation/BlitMotor.h"

namespace GFX {

// Holds a blitter at one point. It carries the no-follow-up flag, and one whose start equals its
// end is finished at once: queued alone it keeps the blitter still until another motor is queued
// behind it or replaces it.
class TStandingMotor : public TBlitMotor
{
public:
    // At the motor's position at now; start and end now.
    explicit TStandingMotor(TBlitMotor& motor);
    TStandingMotor(const TMyPoint& point, const TMyTime& startTime, const TMyTime& endTime);
    // Start and end now.
    explicit TStandingMotor(const TMyPoint& point);

    static void* operator new(std::size_t size) { return TClassPool<TStandingMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TStandingMotor>::Release(p, size); }

    // Now before the end time.
    bool IsRunning() const override;
    TMyPoint GetPositionAt(const TMyTime& time) override;
    TMyPoint ComputePosition(const TMyTime& time) override;
    TMyPoint GetPreviousPosition() const override;
    // Keeps the duration.
    void SetStartTime(const TMyTime& time) override;
    TMyTime GetEndTime() const override;

    const TMyPoint& GetPoint() const { return m_point; }
    const TMyTime& GetStartTime() const { return m_startTime; }

private:
    TMyTime m_endTime;
    TMyTime m_startTime;
    TMyPoint m_point;
};

} // namespace GFX
