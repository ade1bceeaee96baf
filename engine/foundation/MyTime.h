#pragma once

#include <cstdint>

namespace GFX {

// A time as whole seconds plus a decimal fraction of `digits` digits. Every time of the game
// uses 3 digits (milliseconds). A negative time keeps its fraction counting upwards:
// -1.2 s is whole -2, fraction 800.
class TMyTime
{
public:
    TMyTime() : TMyTime(3, 0, 0) {}
    TMyTime(int32_t digits, int32_t whole, uint32_t fraction);

    // The frame clock: the same value for everybody during one frame.
    static TMyTime Now();
    static TMyTime FromMilliseconds(int32_t count);
    static TMyTime FromSeconds(int32_t digits, float seconds);

    static TMyTime PlusMilliseconds(const TMyTime& time, int32_t count);
    static TMyTime PlusParts(const TMyTime& time, int32_t whole, uint32_t fraction);
    static TMyTime Minus(const TMyTime& a, const TMyTime& b);
    static TMyTime MinusParts(const TMyTime& time, int32_t whole, uint32_t fraction);
    static double Ratio(const TMyTime& a, const TMyTime& b);
    static TMyTime Multiply(const TMyTime& a, const TMyTime& b);

    friend TMyTime operator+(const TMyTime& a, const TMyTime& b) { return PlusParts(a, b.m_whole, b.m_afterPoint); }
    friend TMyTime operator-(const TMyTime& a, const TMyTime& b) { return Minus(a, b); }
    friend bool operator==(const TMyTime& a, const TMyTime& b);
    friend bool operator!=(const TMyTime& a, const TMyTime& b) { return !(a == b); }
    friend bool operator<(const TMyTime& a, const TMyTime& b);
    friend bool operator>(const TMyTime& a, const TMyTime& b) { return b < a; }
    friend bool operator<=(const TMyTime& a, const TMyTime& b) { return !(b < a); }
    friend bool operator>=(const TMyTime& a, const TMyTime& b) { return !(a < b); }

    int32_t GetWhole() const { return m_whole; }
    uint32_t GetAfterPoint() const { return m_afterPoint; }
    int32_t GetDigits() const { return m_digits; }
    uint32_t GetAfterPointDivisor() const { return m_afterPointDivisor; }

    // whole × 1000 + fraction: the length in milliseconds of a 3-digit time.
    int64_t ToMilliseconds() const { return int64_t(m_whole) * 1000 + int64_t(m_afterPoint); }

private:
    uint32_t m_afterPoint;
    int32_t m_whole;
    int32_t m_digits;
    uint32_t m_afterPointDivisor;
};

// The frame clock: set from SDL's millisecond tick count by the frame loops, on the main
// thread only. Both parts are 0 before the first update.
void SetFrameClockFromTicks(uint32_t ticks);
int32_t GetFrameClockSeconds();
int32_t GetFrameClockMilliseconds();

} // namespace GFX
