/*
 * Does arithmetic on times held as whole seconds plus a count of decimal fractions, and holds the
 * frame clock. The constructor carries an oversized fraction into the seconds; sums and
 * differences work in the first operand's fraction units and return a 3-digit time through
 * AtMilliseconds. SetFrameClockFromTicks writes the two clock variables that Now reads, so time
 * stands still between its calls.
 */
#include "engine/foundation/MyTime.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace GFX {

namespace {
int32_t g_frameClockSeconds = 0;
int32_t g_frameClockMilliseconds = 0;

// Comparisons and differences read a fraction as a signed 16-bit number, exact up to 4 digits.
int16_t SignedFraction(uint32_t fraction)
{
    return static_cast<int16_t>(fraction);
}

TMyTime AtMilliseconds(const TMyTime& t)
{
    // The fraction is passed on as a count and not rescaled, so the value stays the same for
    // 3-digit times.
    return TMyTime(3, t.GetWhole(), t.GetAfterPoint());
}

// 10 to the number of digits: every frame makes thousands of times, so no pow for the usual ones.
uint32_t DivisorFor(int32_t digits)
{
    static constexpr uint32_t kPowersOfTen[] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u};
    // The sign of the digit count is ignored: -3 gives 1000 just as 3 does.
    const int32_t magnitude = std::abs(digits);
    if (magnitude < static_cast<int32_t>(std::size(kPowersOfTen)))
        return kPowersOfTen[magnitude];
    return static_cast<uint32_t>(std::pow(10.0, magnitude));
}
} // namespace

// Afterwards m_afterPoint is below m_afterPointDivisor, which the single borrow in MinusParts
// relies on.
TMyTime::TMyTime(int32_t digits, int32_t whole, uint32_t fraction)
    : m_digits(digits), m_afterPointDivisor(DivisorFor(digits))
{
    // An oversized fraction carries into the whole seconds: (3, 0, 1300) is 1.300 s.
    m_afterPoint = fraction % m_afterPointDivisor;
    m_whole = whole + static_cast<int32_t>(fraction / m_afterPointDivisor);
}

TMyTime TMyTime::Now()
{
    return TMyTime(3, g_frameClockSeconds, static_cast<uint32_t>(g_frameClockMilliseconds));
}

TMyTime TMyTime::FromMilliseconds(int32_t count)
{
    return TMyTime(3, count / 1000, static_cast<uint32_t>(count % 1000));
}

TMyTime TMyTime::FromSeconds(int32_t digits, float seconds)
{
    // Built only to learn the divisor for this number of digits. With 3 digits, 2.5 s gives whole
    // 2 and fraction 0.5 × 1000 = 500.
    const TMyTime unit(digits, 0, 0);
    const auto whole = static_cast<int32_t>(seconds);
    const auto fraction = static_cast<uint32_t>(std::fmod(seconds, 1.0f) * float(unit.m_afterPointDivisor));
    return TMyTime(digits, whole, fraction);
}

TMyTime TMyTime::PlusMilliseconds(const TMyTime& time, int32_t count)
{
    if (count < 0) {
        // Negated as unsigned, because the lowest int32_t has no positive counterpart. A count of
        // -1200 on time 0 subtracts whole 1 and fraction 200, giving whole -2, fraction 800.
        const uint32_t magnitude = uint32_t(0) - static_cast<uint32_t>(count);
        return MinusParts(time, static_cast<int32_t>(magnitude / time.m_afterPointDivisor),
                          magnitude % time.m_afterPointDivisor);
    }
    // The count is in units of the time's own fraction, milliseconds for 3 digits: 1.900 plus 300
    // sums to 1200, which gives 2.200.
    const uint32_t sum = time.m_afterPoint + static_cast<uint32_t>(count);
    const TMyTime result(time.m_digits, time.m_whole + static_cast<int32_t>(sum / time.m_afterPointDivisor),
                         sum % time.m_afterPointDivisor);
    return AtMilliseconds(result);
}

TMyTime TMyTime::PlusParts(const TMyTime& time, int32_t whole, uint32_t fraction)
{
    const uint32_t sum = time.m_afterPoint + fraction;
    const TMyTime result(time.m_digits, time.m_whole + whole + static_cast<int32_t>(sum / time.m_afterPointDivisor),
                         sum % time.m_afterPointDivisor);
    return AtMilliseconds(result);
}

TMyTime TMyTime::MinusParts(const TMyTime& time, int32_t whole, uint32_t fraction)
{
    if (time.m_afterPoint >= fraction)
        return AtMilliseconds(TMyTime(time.m_digits, time.m_whole - whole, time.m_afterPoint - fraction));
    // Borrows one second: for 2.300 minus 0.500 the fraction is 1000 - 500 + 300 = 800 and the
    // whole 2 - 0 - 1 = 1, so 1.800. The fraction passed in is expected to be below the divisor.
    const uint32_t borrowed = (time.m_afterPointDivisor - fraction + time.m_afterPoint) % time.m_afterPointDivisor;
    return AtMilliseconds(TMyTime(time.m_digits, time.m_whole - whole - 1, borrowed));
}

TMyTime TMyTime::Minus(const TMyTime& a, const TMyTime& b)
{
    // The 16-bit step changes nothing for a 3-digit time, whose fraction is at most 999.
    return MinusParts(a, b.m_whole, static_cast<uint32_t>(SignedFraction(b.m_afterPoint)));
}

double TMyTime::Ratio(const TMyTime& a, const TMyTime& b)
{
    // The factor 0.001 fits 3-digit times only. Adding the fraction is right for negative times
    // too: -2 and 800 make -1.2.
    const double left = double(a.m_whole) + double(a.m_afterPoint) * 0.001;
    const double right = double(b.m_whole) + double(b.m_afterPoint) * 0.001;
    return left / right;
}

TMyTime TMyTime::Multiply(const TMyTime& a, const TMyTime& b)
{
    // Cross sum in units of 1/b.divisor; the remainder is kept as the fraction.
    const int64_t divisor = b.m_afterPointDivisor;
    // 1.500 × 2.500: cross is 250 + 500 + 1000 = 1750, so whole is 2 + 1 = 3 and the remainder
    // 750, which is 3.750.
    const int64_t cross = int64_t(a.m_afterPoint) * int64_t(b.m_afterPoint) / divisor +
                          int64_t(a.m_whole) * int64_t(b.m_afterPoint) + int64_t(b.m_whole) * int64_t(a.m_afterPoint);
    const int64_t whole = int64_t(a.m_whole) * int64_t(b.m_whole) + cross / divisor;
    int64_t remainder = cross % divisor;
    int64_t wholeAdjusted = whole;
    // The remainder takes the sign of cross, but a fraction must count upwards. For -1.2 × 0.5
    // cross is 400 - 1000 = -600, which becomes whole -1, fraction 400.
    if (remainder < 0) {
        remainder += divisor;
        wholeAdjusted -= 1;
    }
    return TMyTime(b.m_digits, static_cast<int32_t>(wholeAdjusted), static_cast<uint32_t>(remainder));
}

bool operator==(const TMyTime& a, const TMyTime& b)
{
    // The number of digits is not compared, only the two counts.
    return a.m_whole == b.m_whole && SignedFraction(a.m_afterPoint) == SignedFraction(b.m_afterPoint);
}

bool operator<(const TMyTime& a, const TMyTime& b)
{
    // Whole seconds can decide first even below zero, because fractions count upwards: -1.2 s has
    // whole -2 and sorts before -1.0 s.
    if (a.m_whole != b.m_whole)
        return a.m_whole < b.m_whole;
    return SignedFraction(a.m_afterPoint) < SignedFraction(b.m_afterPoint);
}

void SetFrameClockFromTicks(uint32_t ticks)
{
    // The largest tick count gives 4294967 seconds, so the cast to a signed number cannot
    // overflow.
    g_frameClockSeconds = static_cast<int32_t>(ticks / 1000);
    g_frameClockMilliseconds = static_cast<int32_t>(ticks % 1000);
}

int32_t GetFrameClockSeconds()
{
    return g_frameClockSeconds;
}

int32_t GetFrameClockMilliseconds()
{
    return g_frameClockMilliseconds;
}

} // namespace GFX
