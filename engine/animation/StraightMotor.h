#pragma once

#include "engine/animation/MovingMotor.h"

namespace GFX {

// From one point to another: from + trunc(f × (to − from)) per axis, truncated toward zero.
class TStraightMotor : public TMovingMotor
{
public:
    TStraightMotor(const TMyPoint& from, const TMyPoint& to, std::unique_ptr<TTimeIntervalFactorizer> function);

    static void* operator new(std::size_t size) { return TClassPool<TStraightMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TStraightMotor>::Release(p, size); }

    TMyPoint ComputePosition(const TMyTime& time) override;

    const TMyPoint& GetFrom() const { return m_from; }
    const TMyPoint& GetTo() const { return m_to; }

private:
    TMyPoint m_from;
    TMyPoint m_to;
};

} // namespace GFX
