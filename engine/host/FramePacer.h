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
//
// Between the two stand slow movements: something is in motion, but pass after pass draws nothing
// (a sun crossing a picture a pixel every few seconds, a sky darkening over the minutes of a level).
// Each of those passes still walks every blitter of the screen, which on a large board costs more
// than the drawing. After a few such passes in a row the loop waits a slow-motion period instead of
// a frame period; the first pass that draws, or any input, brings the frame pace back. A movement
// of a pixel every few frames keeps drawing often enough never to slow the loop. A movement that has
// drawn nothing for a few slow-motion periods moves a pixel in more than a third of a second: the
// loop then waits as long as at rest, and such a movement shows its next pixel at most a resting limit
// late, which at that speed never skips a pixel.
class TFramePacer
{
public:
    static constexpr int32_t kPassesPerSecond = 60;
    static constexpr int64_t kRestingLimitMs = 250;
    static constexpr int32_t kQuietPassesBeforeSlowing = 4;
    static constexpr int64_t kSlowMotionPeriodMs = 100;
    static constexpr int32_t kQuietPassesBeforeResting = kQuietPassesBeforeSlowing + 3;
    // A screen whose only movement is ambience (clouds drifting, smoke rising) is drawn at a third of
    // the pace once the player has left the mouse and keys alone for a moment: a pass every 50 ms,
    // the beat the jungle sky's clouds step on. Input brings the full pace back at once.
    static constexpr int32_t kAmbiencePassesPerSecond = kPassesPerSecond / 3;
    static constexpr int64_t kAmbienceAfterInputMs = 1500;

    // The wait after a pass that began at passStart and ended at now.
    static int64_t WaitAfterPass(int64_t passStart, int64_t now, bool busy, std::optional<int64_t> requestedFrame);
    // The wait after a pass that drew nothing and took no input while the screen is in motion, the
    // quietPasses-th such pass in a row.
    static int64_t WaitAfterQuietPassInMotion(int64_t passStart, int64_t now, int32_t quietPasses,
                                              std::optional<int64_t> requestedFrame);

    // The wait after a busy pass of a screen that moves only its ambience, untouched for a while.
    static int64_t WaitAfterAmbiencePass(int64_t passStart, int64_t now, std::optional<int64_t> requestedFrame);

    // The frame period, rounded up: 17 ms at 60 passes a second.
    static constexpr int64_t FramePeriodMs() { return (1000 + kPassesPerSecond - 1) / kPassesPerSecond; }
};

} // namespace GFX
