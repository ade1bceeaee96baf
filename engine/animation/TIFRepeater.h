#pragma once

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// Runs the factor from 0 to 1 `repetitions` times within one pass of the inner function; at the
// end of the inner pass the factor is 0 again.
class TTIFRepeater : public TTimeIntervalFactorizer
{
public:
    // Interval and mode copied from the inner function, count 0.
    TTIFRepeater(std::unique_ptr<TTimeIntervalFactorizer> inner, int32_t repetitions);

    static void* operator new(std::size_t size) { return TClassPool<TTIFRepeater>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TTIFRepeater>::Release(p, size); }

    std::unique_ptr<TTimeIntervalFactorizer> Clone() const override;
    void SetStartTime(const TMyTime& time) override;
    // The product is rounded to single precision first, so that the inner factor at a third times
    // 3 lands on a whole number.
    long double ComputeFactor(const TMyTime& time) override;

    int32_t GetRepetitions() const { return m_repetitions; }
    const TTimeIntervalFactorizer& GetInner() const { return *m_inner; }

private:
    std::unique_ptr<TTimeIntervalFactorizer> m_inner;
    int32_t m_repetitions;
};

} // namespace GFX
