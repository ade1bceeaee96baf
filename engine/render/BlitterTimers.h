#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

namespace GFX {

// A blitter's timed removal and timed refresh, on the frame clock; a zero time stands for none.
class TBlitterTimers
{
public:
    // The first frame later than the frame clock plus the time is due for the removal.
    void DisposeAfter(int32_t milliseconds);
    // The first frame at or after the frame clock plus the time is due for the refresh.
    void ScheduleRefresh(int32_t milliseconds);
    bool IsDisposeDue(const TMyTime& time) const { return m_disposeTime != TMyTime() && time > m_disposeTime; }
    // Whether the frame at the time is due for the refresh, which is then done with.
    bool TakeRefreshDue(const TMyTime& time);
    // A removal or a refresh waits.
    bool IsPending() const { return m_disposeTime != TMyTime() || m_refreshTime != TMyTime(); }
    const TMyTime& GetDisposeTime() const { return m_disposeTime; }
    const TMyTime& GetRefreshTime() const { return m_refreshTime; }

private:
    TMyTime m_disposeTime;
    TMyTime m_refreshTime;
};

} // namespace GFX
