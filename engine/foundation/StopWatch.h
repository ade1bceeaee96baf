#pragma once

#include <cstdint>

namespace GFX {

// Measures short intervals over the performance counter (the benchmarks that choose the pixel
// routines use it). Starting twice or stopping without a start is a programming error and takes
// the fatal-error road.
class TStopWatch
{
public:
    TStopWatch() = default;

    void Start();
    // Returns the elapsed counter ticks.
    int64_t Stop();
    int64_t GetElapsed() const { return m_elapsed; }
    bool IsRunning() const { return m_running; }
    // 0 when the counter frequency cannot be read or is not positive.
    int64_t GetMicroseconds() const;

private:
    int64_t m_elapsed = 0;
    int64_t m_startCount = 0;
    int64_t m_stopCount = 0;
    bool m_running = false;
};

} // namespace GFX
