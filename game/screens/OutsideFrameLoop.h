#pragma once

#include <cstdint>
#include <functional>

namespace GFX {
class TGameBase;
}

namespace NoNo {

// A sequence that the frames drive may be started by a caller outside the frame loop (a tool, a test
// that calls the screen directly): such a caller sees it through here. Without a host the steps run
// at once; with one, frames run until the sequence is over, at most the limit on the frame clock.
// Inside the frame loop nothing happens: the loop's own frames drive the sequence.
struct TOutsideFrameLoop
{
    static constexpr int32_t kLimitMs = 15000;
    static constexpr int32_t kFrameMs = 10;

    static bool IsOutside(const GFX::TGameBase* host);
    // advance: one frame's call of the sequence; running: whether it is still under way;
    // runToEnd: all remaining steps at once, for a caller without a host; input: whether the frames
    // take the player's input (a sequence with buttons of its own).
    static void SeeThrough(GFX::TGameBase* host, const std::function<void()>& advance,
                           const std::function<bool()>& running, const std::function<void()>& runToEnd,
                           bool input = false);
};

} // namespace NoNo
