/*
 * Raises the whoosh by 3 percent for each quick follow-up, up to 200, and drops back to 100 after
 * a pause.
 */
#include "game/model/WhooshSpeed.h"

#include <algorithm>

#include "game/model/GameRun.h"

namespace NoNo {

namespace {
constexpr int32_t kWhooshStep = 3;
constexpr int32_t kWhooshMax = 200;
constexpr int32_t kWhooshQuickMs = 1500;
} // namespace

TWhooshSpeed& TWhooshSpeed::ForTheRun()
{
    return CurrentGameRun().whooshSpeed;
}

int32_t TWhooshSpeed::Next(const GFX::TMyTime& now)
{
    const GFX::TMyTime quick = GFX::TMyTime::PlusMilliseconds(m_last, kWhooshQuickMs);
    // Calls less than 1500 ms apart give 100, 103, 106; the first has no earlier time to compare.
    if (m_played && now < quick)
        m_speed = std::min(m_speed + kWhooshStep, kWhooshMax);
    else
        m_speed = 100;
    m_last = now;
    m_played = true;
    return m_speed;
}

} // namespace NoNo
