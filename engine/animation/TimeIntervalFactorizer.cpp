/*
 * Turns a point in time into a progress factor over an interval that moves on as passes are used
 * up. GetFactor checks IsRunning against the frame clock, lets AdvancePasses shift the interval
 * when the time lies past its end, then takes ComputeFactor's result and mirrors it when the
 * direction is 0. Asking for a factor can therefore change the interval, the remaining count and
 * the direction.
 */
#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

int64_t MillisecondsBetween(const TMyTime& from, const TMyTime& to)
{
    return TMyTime::Minus(to, from).ToMilliseconds();
}

TTimeIntervalFactorizer::TTimeIntervalFactorizer(const TMyTime& start, const TMyTime& end, int32_t repeatMode,
                                                 int32_t repeatCount)
    : m_start(start), m_end(end), m_repeatMode(repeatMode), m_repeatCount(repeatCount)
{
}

int64_t TTimeIntervalFactorizer::GetDurationMilliseconds() const
{
    return MillisecondsBetween(m_start, m_end);
}

void TTimeIntervalFactorizer::SetInterval(const TMyTime& start, const TMyTime& end)
{
    m_start = start;
    m_end = end;
}

bool TTimeIntervalFactorizer::IsRunning(const TMyTime& time) const
{
    if (time < m_end)
        return true;
    const bool repeating = m_repeatMode == RepeatMode::RepeatAscending || m_repeatMode == RepeatMode::RepeatBackForth;
    if (repeating && m_repeatCount == -1)
        return true;
    const double secondsLate = double(MillisecondsBetween(m_end, time)) / 1000.0;
    return secondsLate < double(m_repeatCount);
}

void TTimeIntervalFactorizer::SetStartTime(const TMyTime& time)
{
    // Read before m_start changes, because the length is derived from both ends.
    const int64_t duration = GetDurationMilliseconds();
    m_start = time;
    m_end = TMyTime::PlusMilliseconds(time, static_cast<int32_t>(duration));
}

void TTimeIntervalFactorizer::AdvancePasses(const TMyTime& time)
{
    const int64_t duration = GetDurationMilliseconds();
    // An empty or inverted interval cannot be stepped over: it stays where it is.
    if (duration <= 0)
        return;
    const int64_t late = MillisecondsBetween(m_end, time);
    // Rounds up, so a time exactly on an end stays in the pass it closes: with a 1000 ms pass,
    // 1000 ms late gives 1 pass and 1001 ms gives 2.
    const int64_t passes = (late + duration - 1) / duration;
    // Stops at 0, since one pass too many would turn a count of 1 into the endless -1.
    if (m_repeatCount > 0)
        m_repeatCount = passes >= m_repeatCount ? 0 : static_cast<int32_t>(m_repeatCount - passes);
    const int64_t shift = passes * duration;
    const TMyTime offset(3, static_cast<int32_t>(shift / 1000), static_cast<uint32_t>(shift % 1000));
    m_start = m_start + offset;
    m_end = m_end + offset;
    if (m_repeatMode == RepeatMode::RepeatBackForth && passes % 2 == 1)
        m_direction = m_direction ? 0 : 1;
}

long double TTimeIntervalFactorizer::GetFactor(const TMyTime& time)
{
    if (!IsRunning(TMyTime::Now())) {
        const bool backward =
            m_repeatMode == RepeatMode::PlayOnceBackwards || m_repeatMode == RepeatMode::RepeatBackForth;
        return backward ? 0.0L : 1.0L;
    }
    if (time > m_end)
        AdvancePasses(time);
    if (m_repeatMode == RepeatMode::PlayOnceBackwards)
        m_direction = 0;
    const long double factor = ComputeFactor(time);
    return m_direction ? factor : 1.0L - factor;
}

} // namespace GFX
