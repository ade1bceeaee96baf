// What the front end costs, timed in one run on the SDL host (a cache folder of its own, never the
// player's). On an X display (tests/with-private-display.sh FrontEndStartBench) the menu's frames are
// presented to a window as the game's are, and the figures are the game's (tools/measure-idle.sh
// measures the game itself); with SDL_VIDEODRIVER=dummy presenting costs nothing:
//   cold start  - a new host builds the scripts the loading screen builds, with the graphics cache empty;
//   warm start  - the same with the cache built by the cold start;
//   main menu   - processor time while the main menu stands with its clouds and the volcano's smoke
//                 moving, as a share of one core, with the window active and then inactive, with the
//                 main loop's passes, presents and passes without rest per second beside it, and what
//                 explains a run far off the others: the time the process waited for a processor that
//                 other programs held, its involuntary switches and its page faults, per second.
// The loading screen holds its window for 4 s whatever the builds take; that hold is not counted.
// Targets: warm under a fifth of cold and under 2 s; the menu under 5 % of a core, inactive close to 0.
// Usage: FrontEndStartBench [seconds per processor measurement, default 10]

#include <SDL/SDL.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "bench/PrivateHome.h"
#include "engine/host/SDLGameBase.h"
#include "engine/host/SdlEventWait.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "game/model/GameProgress.h"
#include "game/screens/S3_MainMenu.h"

namespace {

const char* const kScripts[] = {"resources-loadingwindow.krc", "numerics.krc",
                                "resources-processed.krc",     "fonts.krc",
                                "resources-frontend.krc",      "board-particles.krc"};

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What the machine did to the process so far: nanoseconds its threads waited in the run queue for a
// processor (/proc, summed over the threads), involuntary context switches and page faults.
struct TDisturbance
{
    double waitedNs = 0.0;
    double involuntarySwitches = 0.0;
    double pageFaults = 0.0;
};

TDisturbance Disturbance()
{
    TDisturbance figures;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double onProcessor = 0.0;
        double waited = 0.0;
        if (stat >> onProcessor >> waited)
            figures.waitedNs += waited;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.involuntarySwitches = double(usage.ru_nivcsw);
    figures.pageFaults = double(usage.ru_minflt + usage.ru_majflt);
    return figures;
}

struct TStart
{
    double host = 0.0;
    double builds = 0.0;
};

// A new host, as a new start of the game makes it, and the loading screen's builds.
TStart StartHost()
{
    TStart times;
    const auto start = std::chrono::steady_clock::now();
    GFX::TSDLGameBase host("Software\\velmoor\\frontendbench");
    times.host = MillisecondsSince(start);
    const auto builds = std::chrono::steady_clock::now();
    const float scale = host.GetSurfaceFactory()->GetScaleFactor();
    for (const char* script : kScripts)
        host.BuildResources(script, false, std::string(script) == "numerics.krc" ? 1.0f : scale, nullptr, false);
    times.builds = MillisecondsSince(builds);
    return times;
}

// What the main loop did over one measurement: the processor's share of one core in percent, and per
// second the loop's passes, the frames that presented something and the passes followed by no wait
// (a pass that took its whole frame period, or more). A share far above the usual comes with one of
// these far above the usual too: more drawing, or a loop that no longer rests between passes.
struct TLoopFigures
{
    double share = -1.0;
    double passes = 0.0;
    double presents = 0.0;
    double unrested = 0.0;
    // Per second: milliseconds spent waiting for a processor, involuntary switches, page faults.
    double waitedMs = 0.0;
    double involuntarySwitches = 0.0;
    double pageFaults = 0.0;
};

struct TLoopCounts
{
    int64_t passes = 0;
    int64_t presents = 0;
    int64_t unrested = 0;
};

// Runs the host's main loop for twice the seconds, the window active in the first half and inactive in
// the second, waiting between passes as the game does.
std::pair<TLoopFigures, TLoopFigures> MeasureMainLoop(GFX::TSDLGameBase& host, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    double before = ProcessorSeconds();
    TDisturbance disturbedBefore = Disturbance();
    TLoopCounts counts;
    TLoopFigures active;
    TLoopFigures inactive;
    host.SetPassWaiter([&](int64_t wait) {
        ++counts.passes;
        if (host.DidLastFramePresent())
            ++counts.presents;
        if (wait <= 0)
            ++counts.unrested;
        GFX::WaitForSdlEvent(wait);
    });
    host.SetIdleHook([&] {
        const double elapsed = MillisecondsSince(start);
        if (elapsed < seconds * 1000.0)
            return;
        const double perSecond = 1000.0 / elapsed;
        const TDisturbance disturbed = Disturbance();
        const TLoopFigures figures{(ProcessorSeconds() - before) * 100.0 * perSecond,
                                   double(counts.passes) * perSecond,
                                   double(counts.presents) * perSecond,
                                   double(counts.unrested) * perSecond,
                                   (disturbed.waitedNs - disturbedBefore.waitedNs) / 1e6 * perSecond,
                                   (disturbed.involuntarySwitches - disturbedBefore.involuntarySwitches) * perSecond,
                                   (disturbed.pageFaults - disturbedBefore.pageFaults) * perSecond};
        counts = TLoopCounts();
        if (active.share < 0.0) {
            active = figures;
            host.SetActive(false);
            start = std::chrono::steady_clock::now();
            before = ProcessorSeconds();
            disturbedBefore = Disturbance();
            return;
        }
        inactive = figures;
        host.Quit();
    });
    host.RunMainLoop();
    host.SetPassWaiter(nullptr);
    return {active, inactive};
}

void PrintLoop(const char* label, const TLoopFigures& figures)
{
    std::printf("%s %5.1f %% of one core (%.0f passes, %.0f presents, %.0f passes without rest a second)\n", label,
                figures.share, figures.passes, figures.presents, figures.unrested);
    std::printf("    a second: %.1f ms waiting for a processor other programs held, %.1f involuntary switches, "
                "%.1f page faults\n",
                figures.waitedMs, figures.involuntarySwitches, figures.pageFaults);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const std::optional<std::string> privateHome = benchsupport::MakePrivateHome("/tmp/frontendbench-XXXXXX");
    if (!privateHome)
        return 1;
    const std::string home = *privateHome;
    wxInitializer toolkit;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;

    const TStart coldStart = StartHost();
    // The host draws nothing here, so where the processor's clock gives the performance level the pixel
    // routines stay unmeasured (a game measures them after its first screen); otherwise the first start
    // measures them and confirms the clear winners. The third start is the one a player has from then on.
    const TStart secondStart = StartHost();
    const TStart warmStart = StartHost();
    std::printf("second start (routines being confirmed):                          %8.0f ms (host %.0f, builds %.0f)\n",
                secondStart.host + secondStart.builds, secondStart.host, secondStart.builds);
    const double cold = coldStart.host + coldStart.builds;
    const double warm = warmStart.host + warmStart.builds;
    std::printf("start to the main menu's resources, cold (empty graphics cache): %8.0f ms (host %.0f, builds %.0f)\n",
                cold, coldStart.host, coldStart.builds);
    std::printf("start to the main menu's resources, warm (cache built):          %8.0f ms (host %.0f, builds %.0f)\n",
                warm, warmStart.host, warmStart.builds);
    std::printf("warm / cold: %.3f (target under 0.2), warm under 2000 ms: %s\n", warm / cold,
                warm < 2000.0 ? "yes" : "no");

    TLoopFigures active;
    TLoopFigures inactive;
    {
        GFX::TSDLGameBase host("Software\\velmoor\\frontendbench");
        host.EnableDrawing();
        const float scale = host.GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : kScripts)
            host.BuildResources(script, false, std::string(script) == "numerics.krc" ? 1.0f : scale, nullptr, false);
        std::filesystem::create_directories(home + "/save");
        std::filesystem::create_directories(home + "/common");
        NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(home + "/save/", home + "/common/"));
        progress.AddProfile("Ottilie");
        host.GetStateManager().Start(std::make_shared<NoNo::S3_MainMenu>());
        host.ApplyPendingStateSwitch(host.GetStateManager());
        // The professor's greeting and the first fades settle first.
        host.RunFramesFor(3000, true);
        std::tie(active, inactive) = MeasureMainLoop(host, seconds);
    }
    PrintLoop("main menu, clouds and smoke moving, window active:  ", active);
    PrintLoop("main menu, window inactive:                         ", inactive);
    SDL_Quit();
    std::filesystem::remove_all(home);
    return 0;
}
