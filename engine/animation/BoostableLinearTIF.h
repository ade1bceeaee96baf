#pragma once

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// A linear function whose pace can change: it integrates its progress over time instead of
// reading it off the clock. A boost makes the progress that the current pace would reach at a
// target time within a shorter (or longer) length; two independent boost slots share the one
// rate, and closing either restores the base rate. While paused, the function moves only during
// a boost. It runs while its progress is below 1.
class TBoostableLinearTIF : public TTimeIntervalFactorizer
{
public:
    // Mode 0, count 0, progress 0, no boosts, not paused.
    TBoostableLinearTIF(const TMyTime& start, const TMyTime& end);

    static void* operator new(std::size_t size) { return TClassPool<TBoostableLinearTIF>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TBoostableLinearTIF>::Release(p, size);
    }

    bool IsRunning(const TMyTime& time) const override;
    // A fresh function over the same interval: progress 0, no boosts, not paused.
    std::unique_ptr<TTimeIntervalFactorizer> Clone() const override;
    // Restarts the progress at 0, integrating from the new start.
    void SetStartTime(const TMyTime& time) override;
    long double ComputeFactor(const TMyTime& time) override;

    // targetTime is a point in time, boostLength a length. A boost that is not positive in length
    // is ignored.
    void StartBoost(const TMyTime& targetTime, const TMyTime& boostLength);
    void StartSecondBoost(const TMyTime& targetTime, const TMyTime& boostLength);
    // Close an expired boost, integrating its part at the boosted rate and the rest at the base
    // rate up to the time; true when one was closed. The second slot's expiry is judged at now.
    bool FinishBoost(const TMyTime& time);
    bool FinishSecondBoost(const TMyTime& time);

    bool IsPaused() const { return m_paused != 0; }
    void SetPaused(bool paused) { m_paused = paused ? 1 : 0; }

    double GetProgress() const { return m_progress; }
    double GetCurrentRate() const { return m_currentRate; }
    double GetBaseRate() const { return m_baseRate; }
    // The zero time when the slot holds no boost.
    const TMyTime& GetFirstBoostEnd() const { return m_firstBoostEnd; }
    const TMyTime& GetSecondBoostEnd() const { return m_secondBoostEnd; }

private:
    bool CloseBoost(TMyTime& boostEnd, const TMyTime& time);
    void Integrate(const TMyTime& time);
    void Boost(TMyTime& boostEnd, bool secondSlot, const TMyTime& targetTime, const TMyTime& boostLength);

    double m_currentRate; // progress per millisecond
    double m_baseRate;
    double m_progress;
    TMyTime m_lastIntegrationTime;
    TMyTime m_firstBoostEnd;
    TMyTime m_secondBoostEnd;
    uint8_t m_paused = 0;
};

} // namespace GFX
