/*
 * Keeps a shared list of living clocks: each enters itself when built, erases itself when
 * destroyed and holds the list alive meanwhile.
 */
#include "game/play/hud/TimeLapseClock.h"

#include <algorithm>
#include <utility>

namespace NoNo {

TTimeLapseClock::TTimeLapseClock(const GFX::TMyTime& start, const GFX::TMyTime& end, std::shared_ptr<TList> list)
    : GFX::TBoostableLinearTIF(start, end), m_list(std::move(list))
{
    m_list->push_back(this);
}

TTimeLapseClock::~TTimeLapseClock()
{
    m_list->erase(std::remove(m_list->begin(), m_list->end(), this), m_list->end());
}

} // namespace NoNo
