#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// The alpha faders that show and hide blitters: eased out, forwards (RepeatMode::PlayOnce) to fade in
// and backwards (RepeatMode::PlayOnceBackwards) to fade out.
std::unique_ptr<TTimeIntervalFactorizer> MakeFader(int32_t durationMilliseconds, int32_t repeatMode);
// The same, starting after the delay from now.
std::unique_ptr<TTimeIntervalFactorizer> MakeDelayedFader(int32_t durationMilliseconds, int32_t delayMilliseconds,
                                                          int32_t repeatMode);

} // namespace GFX
