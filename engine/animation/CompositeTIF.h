#pragma once

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// Two functions played one after the other as one pass: the first covers the factors 0 … split,
// the second split … 1, where split is the first's share of the two durations. The parts' own
// modes, counts and directions play no part.
class TCompositeTIF : public TTimeIntervalFactorizer
{
public:
    // From the first part's start to the second part's end, mode 0, count 0. Two empty parts
    // split evenly.
    TCompositeTIF(std::unique_ptr<TTimeIntervalFactorizer> first, std::unique_ptr<TTimeIntervalFactorizer> second);

    static void* operator new(std::size_t size) { return TClassPool<TCompositeTIF>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TCompositeTIF>::Release(p, size); }

    std::unique_ptr<TTimeIntervalFactorizer> Clone() const override;
    // The first part moves to the time and the second part follows at the first's new end, so a
    // gap between the parts closes.
    void SetStartTime(const TMyTime& time) override;
    // A time in a gap between the parts gives exactly the split.
    long double ComputeFactor(const TMyTime& time) override;

    float GetSplit() const { return m_split; }
    const TTimeIntervalFactorizer& GetFirst() const { return *m_first; }
    const TTimeIntervalFactorizer& GetSecond() const { return *m_second; }

private:
    std::unique_ptr<TTimeIntervalFactorizer> m_first;
    std::unique_ptr<TTimeIntervalFactorizer> m_second;
    float m_split;
};

} // namespace GFX
