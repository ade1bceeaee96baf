#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

// Times in these tests are milliseconds since the clock's zero; the frame clock is set by hand.
inline GFX::TMyTime Ms(int32_t milliseconds)
{
    return GFX::TMyTime::FromMilliseconds(milliseconds);
}

inline void SetNow(int32_t milliseconds)
{
    GFX::SetFrameClockFromTicks(static_cast<uint32_t>(milliseconds));
}
