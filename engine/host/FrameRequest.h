#pragma once

#include <optional>

#include "engine/foundation/MyTime.h"

namespace GFX {

// The frame tick a resting main loop was asked for, by a time of the frame clock: the earliest request
// since the last Take wins.
class TFrameRequest
{
public:
    void RequestBy(const TMyTime& time);
    std::optional<TMyTime> Take();

private:
    std::optional<TMyTime> m_requested;
};

} // namespace GFX
