// Start-up cost of the game's resource scripts, cold beside warm:
//   cold - the graphics cache is empty: every image of the scripts is read, converted, resized,
//          cut and written into the cache;
//   warm - the cache matches: the scripts' XML is read and their resources are registered, and no
//          image file is touched.
// Each round starts with fresh engine services, as a new start of the game does, in a cache
// folder of its own (never the player's). Usage:
//   ResourceCacheBench [data folder] [rounds] [script...]
// The data folder defaults to the build's bin/ui; the scripts to the three the game loads at start.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;

struct TRoundResult
{
    double milliseconds = 0.0;
    bool succeeded = true;
};

// One start of the game's resource loading: fresh services, every script loaded once.
TRoundResult LoadScripts(const std::string& dataFolder, const std::vector<std::string>& scripts, float scale)
{
    GFX::TZandrelBlitSurfaceFactory surfaceFactory;
    GFX::TResManager manager(2048 * kMegabyte, 1024 * kMegabyte);
    GFX::TResArchiveContainer archives;
    GFX::TResourceBuilder builder(dataFolder);

    TRoundResult result;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& script : scripts) {
        if (builder.LoadResourceScript(script, false, scale) == 0.0f)
            result.succeeded = false;
    }
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string dataFolder = argc > 1 ? fs::absolute(argv[1]).string() + "/" : MARROWDALE_BENCH_DATA_DIR "/";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<std::string> scripts;
    for (int i = 3; i < argc; ++i)
        scripts.emplace_back(argv[i]);
    if (scripts.empty())
        scripts = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc"};

    // A cache folder of the benchmark's own.
    const fs::path cacheHome = fs::temp_directory_path() / ("marrowdale-cache-bench-" + std::to_string(getpid()));
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    setenv("MARROWDALE_HEADLESS", "1", 1);

    const float scales[] = {1.0f, 0.78125f, 0.625f};
    std::printf("%-10s %12s %12s %8s\n", "scale", "cold ms", "warm ms", "warm/cold");
    int failures = 0;
    for (const float scale : scales) {
        std::vector<double> cold;
        std::vector<double> warm;
        for (int round = 0; round < rounds; ++round) {
            std::error_code ignored;
            fs::remove_all(cacheHome, ignored);
            const TRoundResult built = LoadScripts(dataFolder, scripts, scale);
            const TRoundResult reused = LoadScripts(dataFolder, scripts, scale);
            failures += built.succeeded ? 0 : 1;
            failures += reused.succeeded ? 0 : 1;
            cold.push_back(built.milliseconds);
            warm.push_back(reused.milliseconds);
        }
        const double coldMs = Median(cold);
        const double warmMs = Median(warm);
        std::printf("%-10.5f %12.2f %12.2f %8.3f\n", double(scale), coldMs, warmMs,
                    coldMs > 0.0 ? warmMs / coldMs : 0.0);
    }
    std::error_code ignored;
    fs::remove_all(cacheHome, ignored);
    if (failures > 0) {
        std::fprintf(stderr, "%d script loads failed\n", failures);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
