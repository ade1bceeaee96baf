#pragma once

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// Sine easing of the elapsed fraction of the interval.
class TEaseInOutTIF : public TTimeIntervalFactorizer
{
public:
    // Easing kinds; any other value gives a factor of 0.
    static constexpr int32_t kEaseInOut = 0;
    static constexpr int32_t kEaseIn = 1;
    static constexpr int32_t kEaseOut = 2;

    TEaseInOutTIF(const TMyTime& start, const TMyTime& end, int32_t kind, int32_t repeatMode, int32_t repeatCount);
    // From now to now + duration.
    TEaseInOutTIF(int32_t durationMilliseconds, int32_t kind, int32_t repeatMode, int32_t repeatCount);

    static void* operator new(std::size_t size) { return TClassPool<TEaseInOutTIF>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TEaseInOutTIF>::Release(p, size); }

    // Same interval, kind, mode and count; the clone's exponent is 1.0 whatever this one's is.
    std::unique_ptr<TTimeIntervalFactorizer> Clone() const override;
    // With exponent 1 the curve is not clamped; with any other exponent it is squeezed by the
    // exponent and clamped to 0..1.
    long double ComputeFactor(const TMyTime& time) override;

    float GetExponent() const { return m_exponent; }
    void SetExponent(float exponent) { m_exponent = exponent; }
    int32_t GetKind() const { return m_kind; }

private:
    float m_exponent = 1.0f;
    int32_t m_kind;
};

} // namespace GFX
