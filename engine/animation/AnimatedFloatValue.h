#pragma once

#include <memory>

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// A float that follows a time-interval function (its fader) from a start value toward a target.
// When the fader stops running, the value settles on the target and the fader is dropped.
class TAnimatedFloatValue
{
public:
    // current = start. Without a fader the value stays where it is.
    TAnimatedFloatValue(std::unique_ptr<TTimeIntervalFactorizer> fader, float start, float target);

    // True when the current value changed. Once the fader has ended, the target is reported
    // exactly once and then the value stays still.
    bool Update(const TMyTime& time);

    float GetTarget() const { return m_target; }
    float GetCurrent() const { return m_current; }
    float GetStart() const { return m_start; }
    void SetTarget(float target) { m_target = target; }
    void SetCurrent(float current) { m_current = current; }
    void SetStart(float start) { m_start = start; }

    // Null once the value has settled.
    TTimeIntervalFactorizer* GetFader() const { return m_fader.get(); }
    // Replaces (and deletes) the previous fader.
    void SetFader(std::unique_ptr<TTimeIntervalFactorizer> fader) { m_fader = std::move(fader); }

private:
    float m_target;
    float m_current;
    float m_start;
    std::unique_ptr<TTimeIntervalFactorizer> m_fader;
};

} // namespace GFX
