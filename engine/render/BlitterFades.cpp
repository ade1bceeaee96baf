/*
 * Builds alpha faders as ease-out time intervals, given either by their length alone or by
 * explicit start and end times.
 */
#include "engine/render/BlitterFades.h"

#include "engine/animation/EaseInOutTIF.h"

namespace GFX {

std::unique_ptr<TTimeIntervalFactorizer> MakeFader(int32_t durationMilliseconds, int32_t repeatMode)
{
    return std::make_unique<TEaseInOutTIF>(durationMilliseconds, TEaseInOutTIF::kEaseOut, repeatMode, 0);
}

std::unique_ptr<TTimeIntervalFactorizer> MakeDelayedFader(int32_t durationMilliseconds, int32_t delayMilliseconds,
                                                          int32_t repeatMode)
{
    const TMyTime start = TMyTime::PlusMilliseconds(TMyTime::Now(), delayMilliseconds);
    // Counted from the delayed start, not from now: delay 200 and duration 300 end at 500 ms, so
    // the delay doesn't shorten the fade.
    const TMyTime end = TMyTime::PlusMilliseconds(start, durationMilliseconds);
    return std::make_unique<TEaseInOutTIF>(start, end, TEaseInOutTIF::kEaseOut, repeatMode, 0);
}

} // namespace GFX
