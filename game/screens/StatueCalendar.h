#pragma once

#include "game/screens/StatueRules.h"

namespace NoNo {

// Where the statue learns today's date: the system's local calendar, or a test's calendar
// registered with GFX::TService<IStatueCalendar>.
class IStatueCalendar
{
public:
    virtual ~IStatueCalendar() = default;
    virtual TCalendarDate Today() = 0;
};

TCalendarDate StatueToday();

} // namespace NoNo
