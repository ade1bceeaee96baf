// From "level chosen" to a board the player can act on, on the SDL host (dummy video driver, folders
// of its own) with the game screen's resources loaded and the graphics cache warm, as after the temple
// screen. Per board size:
//   board shown    - the level file loaded, the game-main state and its play sub-state entered, the game
//                    screen built and the board laid out: the first frame that shows the board, its
//                    opening sweep starting (target under 300 ms);
//   input accepted - the opening sweep has run to its last tile (1200 ms spread over the board's
//                    diagonals plus the last tile's own 350 ms; the board takes no clicks while it
//                    sweeps in), the clock is started and input is taken; first frame presented;
//   processor      - processor time of the whole entry, sweep frames included.
// The first entry of a size after another size builds the board's tile pictures at the new size's
// scale and is shown apart ("size changed", target under 250 ms, with the scripts it built); the
// medians are of the entries after it, as when the player plays on in the same temple. Last, "back to a size": with
// every size's pictures built once, size A, then size B, then size A again; the A entry after B is timed (its pictures
// come back from the graphics cache's other scales instead of being built again; target under 300 ms). Usage:
// LevelEntryBench [runs per size, default 10]; MARROWDALE_SCREEN_SIZE=640x480 (or 800x600, 1024x768) chooses the
// screen, else the machine's speed does.

#include <SDL/SDL.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/PrivateHome.h"
#include "engine/foundation/StateManager.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/Board.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/BoardAhead.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frame ticks run so far, and the moment the first of them showed the board of the level entered.
uint64_t g_frames = 0;
NoNo::S40_GameMain* g_entering = nullptr;
std::optional<Clock::time_point> g_boardShown;

void OnFrame()
{
    ++g_frames;
    if (g_entering == nullptr || g_boardShown)
        return;
    const std::shared_ptr<NoNo::TBoard>& board = g_entering->GetBoard();
    if (board && board->GetWidth() > 0 && Sprite(*board->GetField(0, 0)).GetBlitter() != nullptr)
        g_boardShown = Clock::now();
}

double ProcessorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

const char* const kScripts[] = {"resources-loadingwindow.krc",
                                "fonts.krc",
                                "resources-processed.krc",
                                "development-only.krc",
                                "resources-frontend.krc",
                                "game-screen.krc",
                                "gems.krc",
                                "numerics.krc",
                                "board-particles.krc"};

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A picture of the size with hints of every length: diagonal stripes broken by a checker.
std::string WriteLevel(const std::string& folder, int32_t size)
{
    NoNo::TBoard board;
    board.Resize(uint32_t(size), uint32_t(size));
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y) {
            const bool gem = (x + 2 * y) % 7 < 3 || (x * y) % 5 == 1;
            board.GetField(x, y)->SetState(gem ? NoNo::TFieldState::Red : NoNo::TFieldState::Blank);
        }
    board.RefreshAllLines();
    board.GetSettings().TotalTime = 600;
    const std::string file = folder + "/level" + std::to_string(size) + ".lv";
    board.SaveLevelText(file, false);
    return file;
}

struct TEntry
{
    double shown = 0.0;
    double total = 0.0;
    double processor = 0.0;
    uint64_t framesInside = 0;
};

// One level chosen: loaded, entered, playable and on the screen.
TEntry EnterLevel(GFX::TSDLGameBase& host, const std::string& file, int32_t index)
{
    TEntry entry;
    auto level = std::make_shared<NoNo::TLevel>();
    level->path = file;
    level->index = index;
    const uint64_t framesBefore = g_frames;
    const double processorBefore = ProcessorMilliseconds();
    g_boardShown.reset();
    const auto start = Clock::now();
    auto main = std::make_shared<NoNo::S40_GameMain>(level);
    g_entering = main.get();
    host.GetStateManager().Start(main);
    host.ApplyPendingStateSwitch(host.GetStateManager());
    auto* play = dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get());
    // The opening sweep plays on the host's frames, as the main loop runs them; the board takes input
    // once it has landed.
    const auto limit = start + std::chrono::seconds(20);
    while (play != nullptr && play->GetPlay().IsGameOver() && Clock::now() < limit)
        host.RunFramesFor(10, true);
    if (play == nullptr || play->GetPlay().IsGameOver()) {
        std::fprintf(stderr, "the level did not become playable\n");
        std::exit(1);
    }
    host.DoFrame(false, true, false);
    entry.total = MillisecondsSince(start);
    entry.processor = ProcessorMilliseconds() - processorBefore;
    entry.framesInside = g_frames - framesBefore;
    entry.shown = g_boardShown ? std::chrono::duration<double, std::milli>(*g_boardShown - start).count() : entry.total;
    g_entering = nullptr;
    // Back to no screen at all, untimed, as the temple screen would have been left.
    host.GetStateManager().Stop();
    host.GetStateManager().ReleasePendingAndPrevious();
    host.DoFrame(true, true, false);
    return entry;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::optional<std::string> privateHome = benchsupport::MakePrivateHome("/tmp/levelentrybench-XXXXXX");
    if (!privateHome)
        return 1;
    const std::string home = *privateHome;
    setenv("MARROWDALE_HEADLESS", "1", 0);
    wxInitializer toolkit;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    {
        GFX::TSDLGameBase host("Software\\velmoor\\levelentrybench");
        host.EnableDrawing();
        GFX::TTrackableListener frameCounter;
        host.ConnectFrameListener(&frameCounter, [] { OnFrame(); });
        // The cache is built here once (cold) and every script is then in memory, as after the
        // loading screen and the temple screen.
        const float scale = host.GetSurfaceFactory()->GetScaleFactor();
        const auto builds = Clock::now();
        for (const char* script : kScripts)
            host.BuildResources(script, false, std::string(script) == "numerics.krc" ? 1.0f : scale, nullptr, false);
        std::printf("screen %d x %d; resources built (cold cache) in %.0f ms\n", host.GetScreenSurface()->GetWidth(),
                    host.GetScreenSurface()->GetHeight(), MillisecondsSince(builds));

        std::filesystem::create_directories(home + "/save");
        std::filesystem::create_directories(home + "/common");
        NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(home + "/save/", home + "/common/"));
        progress.AddProfile("Ottilie");
        progress.GetCurrentProfile()->currentLevel = 40;
        progress.GetCurrentProfile()->levelsSolved = 40;

        // One entry first, so that the screen's images are in memory (the warm case).
        EnterLevel(host, WriteLevel(home, 10), 40);
        std::printf("level chosen -> playable board on the screen (game screen built, warm cache), %d runs each:\n",
                    runs);
        for (const int32_t size : {5, 15, 32}) {
            const std::string file = WriteLevel(home, size);
            const uint64_t builtBefore = GFX::TResourceBuilder::GetSingleton()->GetBuiltScriptCount();
            const TEntry first = EnterLevel(host, file, 40);
            const uint64_t builtFirst = GFX::TResourceBuilder::GetSingleton()->GetBuiltScriptCount() - builtBefore;
            std::vector<TEntry> entries;
            for (int run = 0; run < runs; ++run)
                entries.push_back(EnterLevel(host, file, 40));
            const auto median = [&entries](double TEntry::*value) {
                std::vector<double> values;
                for (const TEntry& entry : entries)
                    values.push_back(entry.*value);
                std::sort(values.begin(), values.end());
                return values[values.size() / 2];
            };
            const auto worst = [&entries](double TEntry::*value) {
                double most = 0.0;
                for (const TEntry& entry : entries)
                    most = std::max(most, entry.*value);
                return most;
            };
            const double shown = median(&TEntry::shown);
            std::printf(
                "  %2d x %-2d  board shown %6.1f ms (worst %6.1f) [target < 300 ms]%s   input accepted %7.1f ms "
                "(worst %7.1f, %llu frame ticks)   processor %6.1f ms\n",
                size, size, shown, worst(&TEntry::shown), shown < 300.0 ? "" : " MISSED", median(&TEntry::total),
                worst(&TEntry::total), static_cast<unsigned long long>(entries[0].framesInside),
                median(&TEntry::processor));
            std::printf("           size changed: board shown %6.1f ms [target < 250 ms]%s, input accepted %7.1f ms, "
                        "processor %6.1f ms, scripts built %llu\n",
                        first.shown, first.shown < 250.0 ? "" : " MISSED", first.total, first.processor,
                        static_cast<unsigned long long>(builtFirst));
        }

        // The player's way to a new size now: the screen before the level (the temple map, the tally
        // of the level before) builds the new size's pictures ahead, a piece a tick, beside the ones in
        // use; the level then takes them back from the graphics cache. Sizes of their own, so every
        // one of them is new here as the sizes above were at their first entry.
        std::printf(
            "a new size, its pictures built ahead on the screen before it (temple map or tally), then entered:\n");
        GFX::TResourceBuilder& builder = *GFX::TResourceBuilder::GetSingleton();
        for (const int32_t size : {6, 16, 30}) {
            const std::string file = WriteLevel(home, size);
            NoNo::TBoardAhead ahead({file, NoNo::S41_Regular::QuestBoardArea(), false, 2, {}, {}}, true);
            double longest = 0.0;
            double inAll = 0.0;
            int steps = 0;
            for (bool more = true; more; ++steps) {
                const auto stepStart = Clock::now();
                more = ahead.Step(*host.GetBlitManager());
                const double step = MillisecondsSince(stepStart);
                longest = std::max(longest, step);
                inAll += step;
            }
            const uint64_t built = builder.GetBuiltScriptCount();
            const TEntry entry = EnterLevel(host, file, 40);
            std::printf(
                "  %2d x %-2d  board shown %6.1f ms [target < 300 ms]%s   input accepted %7.1f ms   scripts built at "
                "entry %llu   ahead: %d steps, longest %5.1f ms, %6.1f ms in all\n",
                size, size, entry.shown, entry.shown < 300.0 ? "" : " MISSED", entry.total,
                static_cast<unsigned long long>(builder.GetBuiltScriptCount() - built), steps, longest, inAll);
        }

        std::printf("back to a size played before (size A, size B, size A again; warm cache), %d runs each:\n", runs);
        const int32_t sizes[] = {5, 15, 32};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string fileA = WriteLevel(home, sizes[i]);
            const std::string fileB = WriteLevel(home, sizes[(i + 1) % 3]);
            std::vector<TEntry> entries;
            for (int run = 0; run < runs; ++run) {
                EnterLevel(host, fileA, 40);
                EnterLevel(host, fileB, 40);
                entries.push_back(EnterLevel(host, fileA, 40));
            }
            std::vector<double> shown;
            std::vector<double> total;
            for (const TEntry& entry : entries) {
                shown.push_back(entry.shown);
                total.push_back(entry.total);
            }
            std::sort(shown.begin(), shown.end());
            std::sort(total.begin(), total.end());
            std::printf("  %2d x %-2d after %2d x %-2d  board shown %6.1f ms (worst %6.1f) [target < 300 ms]%s   input "
                        "accepted %7.1f ms (worst %7.1f)\n",
                        sizes[i], sizes[i], sizes[(i + 1) % 3], sizes[(i + 1) % 3], shown[shown.size() / 2],
                        shown.back(), shown[shown.size() / 2] < 300.0 ? "" : " MISSED", total[total.size() / 2],
                        total.back());
        }
    }
    SDL_Quit();
    std::filesystem::remove_all(home);
    return 0;
}
