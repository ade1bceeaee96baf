// Dies the way its argument says, with the fatal-error road installed as the game installs it.
// CRASH_PROBE_FREE_MB, when set, replaces the free-space query through the road's test seam.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/LogFile.h"

namespace {
volatile int g_recursionLimit = -1;

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    if (depth == g_recursionLimit)
        return block[0];
    return Recurse(depth + 1) + block[0];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string mode = argv[1];

    // The tests make these crashes on purpose; no core files for them.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    if (const char* megabytes = std::getenv("CRASH_PROBE_FREE_MB"))
        GFX::FatalErrorRoadTesting::SetFreeSpaceMB(std::strtoll(megabytes, nullptr, 10));

    TMainLogFile log(GetSaveDataPath());
    GFX::InstallFatalErrorRoad();
    log.WriteLine("crash probe: " + mode);
    log.Flush();

    if (mode == "segv") {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "fpe") {
        // Both operands unknown to the compiler, so it has to divide.
        volatile int one = 1;
        volatile int zero = 0;
        volatile int quotient = one / zero;
        (void)quotient;
    } else if (mode == "stack-overflow") {
        return Recurse(0);
    } else if (mode == "fatal") {
        // The way the application's top level ends on a fatal exception.
        try {
            throw TFatalException("crash probe fatal exception");
        } catch (const TGeneralException&) {
            return 3;
        }
    } else if (mode == "fatal-uncaught") {
        throw TFatalException("crash probe uncaught fatal exception");
    } else if (mode == "uncaught") {
        throw std::runtime_error("crash probe runtime error");
    }
    return 2;
}
