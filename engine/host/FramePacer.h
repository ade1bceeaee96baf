#pragma once

#include <cstdint>
#include <optional>

namespace GFX {

// How long the main loop waits for input after a pass. A pass in which something moved, drew or
// was asked of the game is followed by the rest of its frame period, so the loop runs at the
// display's pace instead of as fast as the processor allows; a quiet pass (nothing drawn, nothing in
// motion, no input) is followed by a long rest, cut short by input, by a frame that something asked
// for (a timer's next tick, a hover delay) or by the resting limit, which keeps the once-a-second
// statistics and play time going. Times are milliseconds of the frame clock.
class TFramePacer
{
public:
    static constexpr int32_t kPassesPerSecond = 60;
    static constexpr int64_t kRestingLimitMs = 250;

    // The wait after a pass that began at passStart and ended at now.
    static int64_t WaitAfterPass(int64_t passStart, int64_t now, bool busy, std::optional<int64_t> requestedFrame);

    // The frame period, rounded up: 17 ms at 60 passes a second.
    static constexpr int64_t FramePeriodMs() { return (1000 + kPassesPerSecond - 1) / kPassesPerSecond; }
};

} // namespace GFX
