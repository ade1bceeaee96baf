/*
 * Reads the monotonic clock as one count of nanoseconds unless a replacement function is set;
 * counter and frequency are replaced separately.
 */
#include "platform/PerformanceCounter.h"

#include <time.h>

#include <utility>

namespace platform {

namespace {
// The monotonic clock counts nanoseconds.
constexpr int64_t kSystemFrequency = 1'000'000'000;

// No lock guards these two, so they must not be set while another thread reads the counter.
PerformanceCounterSource g_counterOverride;
PerformanceCounterSource g_frequencyOverride;
} // namespace

std::optional<int64_t> ReadPerformanceCounter()
{
    if (g_counterOverride)
        return g_counterOverride();
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return std::nullopt;
    // 2 s and 5 ns give 2000000005.
    return int64_t(now.tv_sec) * kSystemFrequency + int64_t(now.tv_nsec);
}

std::optional<int64_t> ReadPerformanceFrequency()
{
    if (g_frequencyOverride)
        return g_frequencyOverride();
    return kSystemFrequency;
}

void SetPerformanceCounterSources(PerformanceCounterSource counter, PerformanceCounterSource frequency)
{
    g_counterOverride = std::move(counter);
    g_frequencyOverride = std::move(frequency);
}

} // namespace platform
