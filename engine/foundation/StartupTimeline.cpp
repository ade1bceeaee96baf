#include "engine/foundation/StartupTimeline.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/foundation/LogFile.h"

namespace GFX::StartupTimeline {

namespace {
std::vector<std::pair<std::string, int64_t>>& Marks()
{
    static std::vector<std::pair<std::string, int64_t>> marks;
    return marks;
}

int64_t NowMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The process's start in milliseconds of the boot clock, read once from /proc/self/stat (field 22,
// in clock ticks since boot); -1 when it cannot be read.
int64_t ProcessStartMilliseconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in field 2 may hold spaces; the fields after it are counted from its ")".
    const std::size_t close = text.rfind(')');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (close == std::string::npos || ticksPerSecond <= 0)
        return -1;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22)
            return std::stoll(field) * 1000 / ticksPerSecond;
    }
    return -1;
}
} // namespace

int64_t MillisecondsSinceProcessStart()
{
    static const int64_t start = [] {
        const int64_t fromProc = ProcessStartMilliseconds();
        return fromProc >= 0 ? fromProc : NowMilliseconds(CLOCK_BOOTTIME);
    }();
    return NowMilliseconds(CLOCK_BOOTTIME) - start;
}

void Mark(const std::string& step)
{
    Marks().emplace_back(step, MillisecondsSinceProcessStart());
}

std::vector<std::pair<std::string, int64_t>> GetMarks()
{
    return Marks();
}

void WriteToMainLog()
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        for (const auto& [step, milliseconds] : Marks())
            log->WriteLine("Start-up: " + step + " at " + std::to_string(milliseconds) + " ms");
    }
    Marks().clear();
}

} // namespace GFX::StartupTimeline
