#include "game/screens/StatueCalendar.h"

#include <ctime>

#include "engine/foundation/Service.h"

namespace NoNo {

TCalendarDate StatueToday()
{
    if (IStatueCalendar* calendar = GFX::TService<IStatueCalendar>::Get())
        return calendar->Today();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

} // namespace NoNo
