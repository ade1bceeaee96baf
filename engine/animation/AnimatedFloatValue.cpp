/*
 * Moves a float from start at factor 0 to target at factor 1, telling the caller whether each
 * update changed it.
 */
#include "engine/animation/AnimatedFloatValue.h"

namespace GFX {

TAnimatedFloatValue::TAnimatedFloatValue(std::unique_ptr<TTimeIntervalFactorizer> fader, float start, float target)
    : m_target(target), m_current(start), m_start(start), m_fader(std::move(fader))
{
}

bool TAnimatedFloatValue::Update(const TMyTime& time)
{
    if (!m_fader)
        return false;
    float value = static_cast<float>(static_cast<long double>(m_start) +
                                     m_fader->GetFactor(time) * static_cast<long double>(m_target - m_start));
    // The end is judged at now, not at the time passed in; the exact target then replaces the
    // interpolated value.
    if (!m_fader->IsRunning(TMyTime::Now())) {
        value = m_target;
        m_fader.reset();
    }
    if (value == m_current)
        return false;
    m_current = value;
    return true;
}

} // namespace GFX
