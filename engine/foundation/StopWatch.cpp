#include "engine/foundation/StopWatch.h"

#include <limits>

#include "engine/foundation/Exceptions.h"
#include "platform/PerformanceCounter.h"

namespace GFX {

namespace {
int64_t ReadCounterOrZero()
{
    return platform::ReadPerformanceCounter().value_or(0);
}
} // namespace

void TStopWatch::Start()
{
    if (m_running)
        throw TFatalException("Timer already running!");
    m_startCount = ReadCounterOrZero();
    m_running = true;
}

int64_t TStopWatch::Stop()
{
    if (!m_running)
        throw TFatalException("Timer not running!");
    m_running = false;
    m_stopCount = ReadCounterOrZero();
    m_elapsed = m_stopCount - m_startCount;
    return m_elapsed;
}

int64_t TStopWatch::GetMicroseconds() const
{
    const std::optional<int64_t> frequency = platform::ReadPerformanceFrequency();
    if (!frequency || *frequency <= 0)
        return 0;
    // Multiplied first, in 128 bits: dividing the frequency by a million first would lose its
    // remainder (and give 0 for slow counters), and elapsed × 1 000 000 overflows 64 bits after
    // about two and a half hours of a nanosecond counter.
    const __int128 micros = static_cast<__int128>(m_elapsed) * 1'000'000 / *frequency;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    if (micros > kMax)
        return kMax;
    if (micros < kMin)
        return kMin;
    return static_cast<int64_t>(micros);
}

} // namespace GFX
