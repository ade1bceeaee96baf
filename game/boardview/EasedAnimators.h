#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/foundation/MyTime.h"
#include "engine/resources/DynamicBlitAnimator.h"

// The eased picture animations the board's looks play on its tiles, and the easing and repeat codes
// they take.
namespace NoNo::easedanimators {

constexpr int32_t kEaseIn = 1;
constexpr int32_t kEaseOut = 2;
constexpr int32_t kOnce = 0;
constexpr int32_t kOnceBackwards = 1;

inline GFX::TMyTime Later(const GFX::TMyTime& time, int32_t milliseconds)
{
    return GFX::TMyTime::PlusMilliseconds(time, milliseconds);
}

// The resource's frames played from start over ms with the easing, repeated as the mode and count say.
inline std::unique_ptr<GFX::TBlitAnimator> Eased(const std::string& resource, const GFX::TMyTime& start, int32_t ms,
                                                 int32_t easing, int32_t repeatMode, int32_t repeatCount = 0)
{
    return std::make_unique<GFX::TDynamicBlitAnimator>(
        resource, std::make_unique<GFX::TEaseInOutTIF>(start, Later(start, ms), easing, repeatMode, repeatCount));
}

} // namespace NoNo::easedanimators
