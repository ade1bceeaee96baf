/*
 * Multiplies the inner function's factor by the repetition count and keeps the fractional part.
 * The base class holds its own copy of the interval, so a new start time has to reach both.
 */
#include "engine/animation/TIFRepeater.h"

#include <cmath>
#include <stdexcept>

namespace GFX {

namespace {
const TTimeIntervalFactorizer& Required(const std::unique_ptr<TTimeIntervalFactorizer>& inner)
{
    if (!inner)
        throw std::invalid_argument("TTIFRepeater needs an inner function");
    return *inner;
}
} // namespace

// The base is initialized before the members, so the inner function is still in place when its
// interval is read.
TTIFRepeater::TTIFRepeater(std::unique_ptr<TTimeIntervalFactorizer> inner, int32_t repetitions)
    : TTimeIntervalFactorizer(Required(inner).GetStart(), Required(inner).GetEnd(), Required(inner).GetRepeatMode(), 0),
      m_inner(std::move(inner)), m_repetitions(repetitions)
{
}

std::unique_ptr<TTimeIntervalFactorizer> TTIFRepeater::Clone() const
{
    return std::make_unique<TTIFRepeater>(m_inner->Clone(), m_repetitions);
}

void TTIFRepeater::SetStartTime(const TMyTime& time)
{
    m_inner->SetStartTime(time);
    TTimeIntervalFactorizer::SetStartTime(time);
}

long double TTIFRepeater::ComputeFactor(const TMyTime& time)
{
    // A negative product would wrap in the floor step, turning -0.25 into 0.75.
    if (time < GetStart())
        return 0.0L;
    // An inner factor of 0.4 with 3 repetitions gives 1.2, hence 0.2.
    const float r = static_cast<float>(m_inner->ComputeFactor(time) * static_cast<long double>(m_repetitions));
    return static_cast<long double>(r - std::floor(r));
}

} // namespace GFX
