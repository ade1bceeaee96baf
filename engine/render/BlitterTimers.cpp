/*
 * Holds two one-shot deadlines as absolute times, so setting one again replaces the earlier
 * deadline, and a due refresh is cleared by the query that reports it.
 */
#include "engine/render/BlitterTimers.h"

namespace GFX {

void TBlitterTimers::DisposeAfter(int32_t milliseconds)
{
    m_disposeTime = TMyTime::PlusMilliseconds(TMyTime::Now(), milliseconds);
}

void TBlitterTimers::ScheduleRefresh(int32_t milliseconds)
{
    m_refreshTime = TMyTime::PlusMilliseconds(TMyTime::Now(), milliseconds);
}

bool TBlitterTimers::TakeRefreshDue(const TMyTime& time)
{
    if (m_refreshTime != TMyTime() && time >= m_refreshTime) {
        m_refreshTime = TMyTime();
        return true;
    }
    return false;
}

} // namespace GFX
