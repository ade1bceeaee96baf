/*
 * Gives the elapsed share of an interval as its factor, worked out afresh from the time passed in
 * with no state carried between calls.
 */
#include "engine/animation/LinearTIF.h"

namespace GFX {

TLinearTIF::TLinearTIF(const TMyTime& start, const TMyTime& end, int32_t repeatMode, int32_t repeatCount)
    : TTimeIntervalFactorizer(start, end, repeatMode, repeatCount)
{
}

TLinearTIF::TLinearTIF(int32_t durationMilliseconds, int32_t repeatMode, int32_t repeatCount)
    : TTimeIntervalFactorizer(TMyTime::Now(), TMyTime::PlusMilliseconds(TMyTime::Now(), durationMilliseconds),
                              repeatMode, repeatCount)
{
}

std::unique_ptr<TTimeIntervalFactorizer> TLinearTIF::Clone() const
{
    return std::make_unique<TLinearTIF>(GetStart(), GetEnd(), GetRepeatMode(), GetRepeatCount());
}

long double TLinearTIF::ComputeFactor(const TMyTime& time)
{
    // Testing this before the duration makes an empty interval still give 0 ahead of its start.
    if (time < GetStart())
        return 0.0L;
    const int64_t duration = GetDurationMilliseconds();
    // An empty interval is a step at its start rather than a division by zero.
    if (duration <= 0)
        return 1.0L;
    // 250 ms into a 1000 ms interval gives 0.25, and 1500 ms gives 1.5, as nothing is capped here.
    return static_cast<long double>(MillisecondsBetween(GetStart(), time)) / static_cast<long double>(duration);
}

} // namespace GFX
