#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
// The monotonic high-resolution counter, in ticks; empty when it cannot be read.
std::optional<int64_t> ReadPerformanceCounter();
// Ticks per second of that counter; empty when it cannot be read.
std::optional<int64_t> ReadPerformanceFrequency();

// Tests replace the counter and its frequency; an empty function restores the system's.
using PerformanceCounterSource = std::function<std::optional<int64_t>()>;
void SetPerformanceCounterSources(PerformanceCounterSource counter, PerformanceCounterSource frequency);
} // namespace platform
