#pragma once

#include "game/screens/StatueRules.h"

namespace NoNo {

// Where the statue learns today's date: the system's local calendar (SystemStatueCalendar), or
// whatever calendar the map is handed instead (a test's fixed date).
class IStatueCalendar
{
public:
    virtual ~IStatueCalendar() = default;
    virtual TCalendarDate Today() = 0;
};

IStatueCalendar& SystemStatueCalendar();

} // namespace NoNo
