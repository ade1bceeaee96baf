// What the front end costs, timed in one run on the SDL host (dummy video driver, a cache folder of its
// own, never the player's):
//   cold start  - a new host builds the scripts the loading screen builds, with the graphics cache empty;
//   warm start  - the same with the cache built by the cold start;
//   main menu   - processor time while the main menu stands with its clouds and the volcano's smoke
//                 moving, as a share of one core, with the window active and then inactive.
// The loading screen holds its window for 4 s whatever the builds take; that hold is not counted.
// Targets: warm under a fifth of cold and under 2 s; the menu under 10 % of a core, inactive close to 0.
// Usage: FrontEndStartBench [seconds per processor measurement, default 10]

#include <SDL/SDL.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "bench/PrivateHome.h"
#include "engine/host/SDLGameBase.h"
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

// Runs the host's main loop for twice the seconds, the window active in the first half and inactive in
// the second, and gives the processor's share of one core in percent for each half.
std::pair<double, double> MeasureMainLoop(GFX::TSDLGameBase& host, double seconds)
{
    auto start = std::chrono::steady_clock::now();
    double before = ProcessorSeconds();
    double active = -1.0;
    double inactive = -1.0;
    host.SetIdleHook([&] {
        const double elapsed = MillisecondsSince(start);
        if (elapsed < seconds * 1000.0)
            return;
        const double share = (ProcessorSeconds() - before) * 100.0 / (elapsed / 1000.0);
        if (active < 0.0) {
            active = share;
            host.SetActive(false);
            start = std::chrono::steady_clock::now();
            before = ProcessorSeconds();
            return;
        }
        inactive = share;
        host.Quit();
    });
    host.RunMainLoop();
    return {active, inactive};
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

    double active = 0.0;
    double inactive = 0.0;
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
    std::printf("main menu, clouds and smoke moving, window active:   %5.1f %% of one core\n", active);
    std::printf("main menu, window inactive:                          %5.1f %% of one core\n", inactive);
    SDL_Quit();
    std::filesystem::remove_all(home);
    return 0;
}
