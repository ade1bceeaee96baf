/*
 * Maps the elapsed fraction of an interval onto a piece of a sine wave chosen by kind. An exponent
 * of exactly 1 takes the plain formulas; any other exponent takes a second set that scales the
 * angle and the sine term before clamping.
 */
#include "engine/animation/EaseInOutTIF.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GFX {

TEaseInOutTIF::TEaseInOutTIF(const TMyTime& start, const TMyTime& end, int32_t kind, int32_t repeatMode,
                             int32_t repeatCount)
    : TTimeIntervalFactorizer(start, end, repeatMode, repeatCount), m_kind(kind)
{
}

TEaseInOutTIF::TEaseInOutTIF(int32_t durationMilliseconds, int32_t kind, int32_t repeatMode, int32_t repeatCount)
    : TTimeIntervalFactorizer(TMyTime::Now(), TMyTime::PlusMilliseconds(TMyTime::Now(), durationMilliseconds),
                              repeatMode, repeatCount),
      m_kind(kind)
{
}

std::unique_ptr<TTimeIntervalFactorizer> TEaseInOutTIF::Clone() const
{
    return std::make_unique<TEaseInOutTIF>(GetStart(), GetEnd(), m_kind, GetRepeatMode(), GetRepeatCount());
}

long double TEaseInOutTIF::ComputeFactor(const TMyTime& time)
{
    if (time < GetStart())
        return 0.0L;
    const int64_t duration = GetDurationMilliseconds();
    // An empty interval counts as complete from its start on.
    const long double x = duration <= 0 ? 1.0L
                                        : static_cast<long double>(MillisecondsBetween(GetStart(), time)) /
                                              static_cast<long double>(duration);
    constexpr long double pi = std::numbers::pi_v<long double>;
    if (m_exponent == 1.0f) {
        switch (m_kind) {
        case kEaseInOut:
            // The shift by 1.5 pi starts the sine at its lowest point: x = 0, 0.5 and 1 give 0,
            // 0.5 and 1.
            return (std::sin(x * pi + 1.5L * pi) + 1.0L) / 2.0L;
        case kEaseIn:
            // Only a quarter wave is used, from -1 up to 0, so adding 1 is enough to reach 0 to 1.
            return std::sin(x * pi / 2.0L + 1.5L * pi) + 1.0L;
        case kEaseOut:
            return std::sin(x * pi / 2.0L);
        default:
            return 0.0L;
        }
    }
    const long double q = m_exponent;
    const long double u = x * q;
    long double factor = 0.0L;
    switch (m_kind) {
    case kEaseInOut:
        factor = (std::sin(u * pi + 1.5L * pi) + 1.0L) / (2.0L * q);
        break;
    case kEaseIn:
        factor = std::sin(u * pi / 2.0L + 1.5L * pi) / q + 1.0L;
        break;
    case kEaseOut:
        factor = std::sin(u * pi / 2.0L) / q;
        break;
    default:
        return 0.0L;
    }
    // Dividing by an exponent below 1 can overshoot: ease-out with 0.5 at x = 1 gives sin(pi / 4)
    // / 0.5, about 1.41, which becomes 1.
    return std::clamp(factor, 0.0L, 1.0L);
}

} // namespace GFX
