#include "engine/animation/BoostableLinearTIF.h"

namespace GFX {

namespace {
const TMyTime kNoBoost;

double Seconds(const TMyTime& time)
{
    return double(time.GetWhole()) + double(time.GetAfterPoint()) * 0.001;
}
} // namespace

TBoostableLinearTIF::TBoostableLinearTIF(const TMyTime& start, const TMyTime& end)
    : TTimeIntervalFactorizer(start, end, RepeatMode::PlayOnce, 0), m_lastIntegrationTime(start)
{
    const int64_t duration = GetDurationMilliseconds();
    // An empty interval is complete from the outset instead of running at an infinite rate.
    m_baseRate = duration > 0 ? 1.0 / double(duration) : 0.0;
    m_currentRate = m_baseRate;
    m_progress = duration > 0 ? 0.0 : 1.0;
}

bool TBoostableLinearTIF::IsRunning(const TMyTime&) const
{
    return m_progress < 1.0;
}

std::unique_ptr<TTimeIntervalFactorizer> TBoostableLinearTIF::Clone() const
{
    return std::make_unique<TBoostableLinearTIF>(GetStart(), GetEnd());
}

void TBoostableLinearTIF::SetStartTime(const TMyTime& time)
{
    m_progress = GetDurationMilliseconds() > 0 ? 0.0 : 1.0;
    // Integration restarts at the new start, as after construction: otherwise the time between
    // the last integration and the new start would count as progress.
    m_lastIntegrationTime = time;
    TTimeIntervalFactorizer::SetStartTime(time);
}

bool TBoostableLinearTIF::CloseBoost(TMyTime& boostEnd, const TMyTime& time)
{
    m_progress += double(MillisecondsBetween(m_lastIntegrationTime, boostEnd)) * m_currentRate;
    m_currentRate = m_baseRate;
    m_progress += double(MillisecondsBetween(boostEnd, time)) * m_baseRate;
    m_lastIntegrationTime = time;
    boostEnd = kNoBoost;
    return true;
}

bool TBoostableLinearTIF::FinishBoost(const TMyTime& time)
{
    if (m_firstBoostEnd == kNoBoost || time < m_firstBoostEnd)
        return false;
    return CloseBoost(m_firstBoostEnd, time);
}

bool TBoostableLinearTIF::FinishSecondBoost(const TMyTime& time)
{
    if (m_secondBoostEnd == kNoBoost || TMyTime::Now() < m_secondBoostEnd)
        return false;
    return CloseBoost(m_secondBoostEnd, time);
}

void TBoostableLinearTIF::Integrate(const TMyTime& time)
{
    if (!m_paused || m_firstBoostEnd != kNoBoost || m_secondBoostEnd != kNoBoost)
        m_progress += double(MillisecondsBetween(m_lastIntegrationTime, time)) * m_currentRate;
    m_lastIntegrationTime = time;
}

long double TBoostableLinearTIF::ComputeFactor(const TMyTime& time)
{
    if (time < GetStart())
        return 0.0L;
    if (!FinishBoost(time) && !FinishSecondBoost(time))
        Integrate(time);
    m_lastIntegrationTime = time;
    if (m_progress < 1.0)
        return m_progress < 0.0 ? 0.0L : static_cast<long double>(m_progress);
    return 1.0L;
}

void TBoostableLinearTIF::Boost(TMyTime& boostEnd, bool secondSlot, const TMyTime& targetTime,
                                const TMyTime& boostLength)
{
    const TMyTime now = TMyTime::Now();
    if (targetTime == now || boostLength.ToMilliseconds() <= 0)
        return;
    const bool closed = secondSlot ? FinishSecondBoost(now) : FinishBoost(now);
    // The time since the function was last asked belongs to the old pace: without this, a
    // function not asked for a while (a paused one above all) would cover that whole time at the
    // boosted rate.
    if (!closed && !(now < GetStart()) && m_lastIntegrationTime < now)
        Integrate(now);
    m_currentRate *= Seconds(TMyTime::Minus(targetTime, now)) / Seconds(boostLength);
    boostEnd = now + boostLength;
}

void TBoostableLinearTIF::StartBoost(const TMyTime& targetTime, const TMyTime& boostLength)
{
    Boost(m_firstBoostEnd, false, targetTime, boostLength);
}

void TBoostableLinearTIF::StartSecondBoost(const TMyTime& targetTime, const TMyTime& boostLength)
{
    Boost(m_secondBoostEnd, true, targetTime, boostLength);
}

} // namespace GFX
