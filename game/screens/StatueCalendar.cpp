/*
 * Turns the system clock into a local calendar day, through one shared calendar object.
 */
#include "game/screens/StatueCalendar.h"

#include <ctime>

namespace NoNo {
namespace {

class TLocalCalendar final : public IStatueCalendar
{
public:
    TCalendarDate Today() override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // std::tm counts years from 1900 and months from 0; Sunday is weekday 0.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
    }
};

} // namespace

IStatueCalendar& SystemStatueCalendar()
{
    static TLocalCalendar calendar;
    return calendar;
}

} // namespace NoNo
