#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/foundation/MyTime.h"

namespace NoNo {

// The due time of a sequence that the frame clock drives. A step that ends with a wait moves it on
// from the last due time, not from the frame that ran the step: a frame comes a little after the
// time it was due, and counting from it would make every sequence slower than its waits add up to.
class TStepClock
{
public:
    // The next wait counts from now (the start, a click that ends a wait, the end of a wait for
    // something other than the clock).
    void Restart() { m_due = GFX::TMyTime::Now(); }
    void WaitFor(int32_t milliseconds) { m_due = GFX::TMyTime::PlusMilliseconds(m_due, std::max(milliseconds, 0)); }
    bool IsDue() const { return !(GFX::TMyTime::Now() < m_due); }
    const GFX::TMyTime& Due() const { return m_due; }

private:
    GFX::TMyTime m_due = GFX::TMyTime::Now();
};

} // namespace NoNo
