#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

namespace NoNo {

// Since when the player has left a timed stage alone: no hand on the mouse or the keys, no animation
// of the field he watches. Work that may take a long frame waits for such a rest, so that the frame
// never falls between his clicks.
class TPlayerRest
{
public:
    explicit TPlayerRest(int32_t restMs) : m_restMs(restMs) {}

    // Nothing before the time counts as rest: an act now, or the end of an animation under way.
    void HoldUntil(const GFX::TMyTime& time)
    {
        if (m_from < time)
            m_from = time;
    }
    // Whether the rest has lasted its length at the time.
    bool HasRested(const GFX::TMyTime& now) const { return !(now < GFX::TMyTime::PlusMilliseconds(m_from, m_restMs)); }

private:
    int32_t m_restMs;
    GFX::TMyTime m_from;
};

} // namespace NoNo
