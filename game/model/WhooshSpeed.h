#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

namespace NoNo {

// The uncover sound's speed: gems uncovered in quick succession whoosh ever higher.
class TWhooshSpeed
{
public:
    // The one speed of the program's run: it carries over from one board and screen to the next.
    static TWhooshSpeed& ForTheRun();

    // The speed in percent of the sound for a gem uncovered at now.
    int32_t Next(const GFX::TMyTime& now);

private:
    int32_t m_speed = 100;
    GFX::TMyTime m_last;
    bool m_played = false;
};

} // namespace NoNo
