#pragma once

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// Progress proportional to the elapsed time. Not clamped: past the end the computed factor
// exceeds 1 (GetFactor still gives 1 once the function has stopped).
class TLinearTIF : public TTimeIntervalFactorizer
{
public:
    TLinearTIF(const TMyTime& start, const TMyTime& end, int32_t repeatMode, int32_t repeatCount);
    // From now to now + duration.
    TLinearTIF(int32_t durationMilliseconds, int32_t repeatMode, int32_t repeatCount);

    static void* operator new(std::size_t size) { return TClassPool<TLinearTIF>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TLinearTIF>::Release(p, size); }

    // Same interval, mode and remaining count, direction forward.
    std::unique_ptr<TTimeIntervalFactorizer> Clone() const override;
    long double ComputeFactor(const TMyTime& time) override;
};

} // namespace GFX
