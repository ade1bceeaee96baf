#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

// An integer that counts from `start` towards `target` along a time-interval function (its
// fader); `current` is the value shown. Without a fader it stands still. Deleting the record
// deletes its fader.
struct TAnimatedValue
{
    explicit TAnimatedValue(int32_t value) : target(value), current(value), start(value) {}

    // Moves current to start + factor × (target − start), truncated towards zero; once the fader
    // has stopped running at the time, to the target, and the fader is deleted. True when current
    // changed.
    bool Update(const TMyTime& time);

    int32_t target;
    int32_t current;
    int32_t start;
    std::unique_ptr<TTimeIntervalFactorizer> fader;
};

} // namespace GFX
