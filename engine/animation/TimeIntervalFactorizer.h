#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/animation/ClassPool.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

// Repeat modes of a time-interval function; resource and screen scripts name them "playonce",
// "playoncebackwards", "repeatascending" and "repeatbackforth".
namespace RepeatMode {
constexpr int32_t PlayOnce = 0;
constexpr int32_t PlayOnceBackwards = 1;
constexpr int32_t RepeatAscending = 2;
constexpr int32_t RepeatBackForth = 3;
} // namespace RepeatMode

// Maps a point in time to a progress factor: 0 at the start of the interval, 1 at its end, with
// repetition, direction and easing applied. "Now" is the frame clock; a function never reads a
// clock of its own and advances only when it is asked.
class TTimeIntervalFactorizer
{
public:
    TTimeIntervalFactorizer(const TMyTime& start, const TMyTime& end, int32_t repeatMode, int32_t repeatCount);
    TTimeIntervalFactorizer(const TTimeIntervalFactorizer&) = delete;
    TTimeIntervalFactorizer& operator=(const TTimeIntervalFactorizer&) = delete;
    virtual ~TTimeIntervalFactorizer() = default;

    static void* operator new(std::size_t size) { return TClassPool<TTimeIntervalFactorizer>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TTimeIntervalFactorizer>::Release(p, size);
    }

    // Whether the function still plays at the time. Past the end a repeating function keeps
    // running while it is less than `repeat count` seconds late (seconds, not passes), so a
    // function asked every frame plays count + 1 passes; count -1 is endless in the repeating
    // modes only.
    virtual bool IsRunning(const TMyTime& time) const;
    virtual std::unique_ptr<TTimeIntervalFactorizer> Clone() const = 0;
    // Moves the interval to begin at the time, keeping its length.
    virtual void SetStartTime(const TMyTime& time);
    // The factor of one pass, without repetition and direction; 0 before the start.
    virtual long double ComputeFactor(const TMyTime& time) = 0;

    // The factor at the time. A function that has stopped running at now gives its final value
    // (1 in the forward modes, 0 in the backward ones) whatever the time; otherwise the interval
    // moves on by whole passes until it holds the time, using up the count.
    long double GetFactor(const TMyTime& time);

    const TMyTime& GetStart() const { return m_start; }
    const TMyTime& GetEnd() const { return m_end; }
    int32_t GetRepeatMode() const { return m_repeatMode; }
    int32_t GetRepeatCount() const { return m_repeatCount; }
    // 1 forward, 0 backward (the factor is then one minus the computed one).
    uint8_t GetDirection() const { return m_direction; }
    // end − start in milliseconds.
    int64_t GetDurationMilliseconds() const;

    void SetRepeatMode(int32_t mode) { m_repeatMode = mode; }
    void SetRepeatCount(int32_t count) { m_repeatCount = count; }
    void SetDirection(uint8_t direction) { m_direction = direction; }

protected:
    void SetInterval(const TMyTime& start, const TMyTime& end);

private:
    // Moves the interval forward by as many whole passes as it takes to hold the time, in one
    // step however far the time lies ahead.
    void AdvancePasses(const TMyTime& time);

    TMyTime m_start;
    TMyTime m_end;
    int32_t m_repeatMode;
    int32_t m_repeatCount;
    uint8_t m_direction = 1;
};

// Milliseconds from `from` to `to` (negative when `to` is earlier).
int64_t MillisecondsBetween(const TMyTime& from, const TMyTime& to);

} // namespace GFX
