/*
 * Each wait is found by picking a wake-up time, pulling it forward to an earlier requested frame
 * and taking the distance from now, with zero for a time already past. Nothing is stored here; the
 * caller counts the quiet passes.
 */
#include "engine/host/FramePacer.h"

#include <algorithm>

namespace GFX {

int64_t TFramePacer::WaitAfterPass(int64_t passStart, int64_t now, bool busy, std::optional<int64_t> requestedFrame)
{
    int64_t wakeAt = busy ? passStart + FramePeriodMs() : now + kRestingLimitMs;
    if (requestedFrame)
        wakeAt = std::min(wakeAt, *requestedFrame);
    return std::max<int64_t>(wakeAt - now, 0);
}

int64_t TFramePacer::WaitAfterAmbiencePass(int64_t passStart, int64_t now, std::optional<int64_t> requestedFrame)
{
    // Rounded up like FramePeriodMs: 60 / 3 = 20 passes a second give 1019 / 20 = 50 ms.
    constexpr int64_t period = (1000 + kAmbiencePassesPerSecond - 1) / kAmbiencePassesPerSecond;
    int64_t wakeAt = passStart + period;
    if (requestedFrame)
        wakeAt = std::min(wakeAt, *requestedFrame);
    return std::max<int64_t>(wakeAt - now, 0);
}

int64_t TFramePacer::WaitAfterQuietPassInMotion(int64_t passStart, int64_t now, int32_t quietPasses,
                                                std::optional<int64_t> requestedFrame)
{
    if (quietPasses < kQuietPassesBeforeSlowing)
        return WaitAfterPass(passStart, now, true, requestedFrame);
    // Quiet passes 4 to 6 wake 100 ms after the pass start, later ones after 250 ms.
    int64_t wakeAt = passStart + (quietPasses < kQuietPassesBeforeResting ? kSlowMotionPeriodMs : kRestingLimitMs);
    if (requestedFrame)
        wakeAt = std::min(wakeAt, *requestedFrame);
    return std::max<int64_t>(wakeAt - now, 0);
}

} // namespace GFX
