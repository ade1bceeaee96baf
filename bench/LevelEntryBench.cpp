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
// LevelEntryBench [runs per size, default 10] [path]; MARROWDALE_SCREEN_SIZE=640x480 (or 800x600, 1024x768) chooses the
// screen, else the machine's speed does. A path measures that way to a new size alone, with and without its pictures
// built ahead: "playtest" - the editor's play test of boards of new sizes, some entered at once, some after the
// editor's board rested while its pictures were built; "arcade" / "arcade-ahead" - the arcade's change to its stage
// of small fields (a new field scale) from the stage before, ended at once or after the stage was played until its
// pictures were ready (one process each: the graphics cache starts without the small fields' pictures); "growing" /
// "growing-ahead" - the growing board's change to the next, larger board (from 12, 24 and 32 fields a side), solved at
// once or after the next board and its pictures were made ahead while the player rested.
// LEVELENTRYBENCH_KEEP_HOME=1 keeps the bench's home (its graphics cache among it) and prints where it is.

#include <SDL/SDL.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/PrivateHome.h"
#include "engine/foundation/StateManager.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/rules/CollapseRules.h"
#include "game/play/rules/ToolBox.h"
#include "game/play/states/BoardAhead.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/states/S43_UnterlevelMania.h"
#include "game/play/states/S44_Collapse.h"
#include "game/screens/FlowScreens.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frame ticks run so far, and the moment the first of them showed the board of the level entered.
uint64_t g_frames = 0;
NoNo::S40_GameMain* g_entering = nullptr;
std::optional<Clock::time_point> g_boardShown;

// The longest time between two frame ticks since it was last reset: the stall a player sees.
std::optional<Clock::time_point> g_lastFrame;
double g_longestGap = 0.0;

void OnFrame()
{
    ++g_frames;
    const Clock::time_point now = Clock::now();
    if (g_lastFrame)
        g_longestGap = std::max(g_longestGap, std::chrono::duration<double, std::milli>(now - *g_lastFrame).count());
    g_lastFrame = now;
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

// One level chosen: loaded (by `make`), entered, playable and on the screen.
TEntry EnterState(GFX::TSDLGameBase& host, const std::function<std::shared_ptr<NoNo::S40_GameMain>()>& make)
{
    TEntry entry;
    const uint64_t framesBefore = g_frames;
    const double processorBefore = ProcessorMilliseconds();
    g_boardShown.reset();
    const auto start = Clock::now();
    std::shared_ptr<NoNo::S40_GameMain> main = make();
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

TEntry EnterLevel(GFX::TSDLGameBase& host, const std::string& file, int32_t index)
{
    auto level = std::make_shared<NoNo::TLevel>();
    level->path = file;
    level->index = index;
    return EnterState(host, [&level] { return std::make_shared<NoNo::S40_GameMain>(level); });
}

// The editor's play test: its board written to a level file and entered from it, as the editor's "play" does; with
// `ahead`, after the editor's board rested while the launcher built its pictures a piece a tick on the editor's screen.
void BenchPlayTest(GFX::TSDLGameBase& host, const std::string& home)
{
    std::printf("the editor's play test of a new size (board shown [target < 250 ms]):\n");
    NoNo::TProgramStateLauncher launcher;
    GFX::TResourceBuilder& builder = *GFX::TResourceBuilder::GetSingleton();
    const std::pair<int32_t, bool> cases[] = {{12, false}, {14, true},  {20, false},
                                              {23, true},  {29, false}, {32, true}};
    for (const auto& [size, ahead] : cases) {
        const std::string file = WriteLevel(home, size);
        int steps = 0;
        double longest = 0.0;
        double inAll = 0.0;
        if (ahead) {
            NoNo::TBoard board;
            board.LoadLevelText(file, false);
            for (bool more = true; more; ++steps) {
                const auto stepStart = Clock::now();
                more = launcher.PreparePlayTestAhead(board, *host.GetBlitManager());
                const double step = MillisecondsSince(stepStart);
                longest = std::max(longest, step);
                inAll += step;
            }
        }
        const uint64_t built = builder.GetBuiltScriptCount();
        NoNo::SetEditorPlayTest(true);
        const TEntry entry = EnterState(host, [&file] { return std::make_shared<NoNo::S40_GameMain>(file, false); });
        NoNo::SetEditorPlayTest(false);
        std::printf("  %2d x %-2d %-22s board shown %6.1f ms%s   input accepted %7.1f ms   processor %6.1f ms   "
                    "scripts built at entry %llu",
                    size, size, ahead ? "after the board rested" : "at once", entry.shown,
                    entry.shown < 250.0 ? "" : " MISSED", entry.total, entry.processor,
                    static_cast<unsigned long long>(builder.GetBuiltScriptCount() - built));
        if (ahead)
            std::printf("   ahead: %d steps, longest %5.1f ms, %6.1f ms in all", steps, longest, inAll);
        std::printf("\n");
    }
}

// Every covered field of the stage's board played the right way, until the stage's goal is full; no frames between.
void FillStageGoal(NoNo::S44_Collapse& run)
{
    NoNo::TCollapsePlay& play = run.GetCollapsePlay();
    NoNo::TBoard& board = run.GetBoard();
    for (int32_t clicks = 0; clicks < 2000 && !play.IsStageGoalFull(); ++clicks) {
        bool clicked = false;
        for (int32_t y = 0; y < board.GetHeight() && !clicked; ++y)
            for (int32_t x = 0; x < board.GetWidth() && !clicked; ++x) {
                const NoNo::TBoardField& field = *board.GetField(x, y);
                if (field.GetMark() != NoNo::TFieldMark::Covered)
                    continue;
                play.SetGameOver(false);
                play.SelectTool(field.IsGem() ? NoNo::kToolHand : NoNo::kToolHammer, true);
                const GFX::TMyPoint centre = NoNo::LayoutOf(board).GetFieldCentre(x, y);
                play.OnMouseDown({centre.x, centre.y, true, false});
                play.OnMouseUp();
                clicked = true;
            }
        if (!clicked)
            break;
    }
}

// The arcade's change from the stage before the small fields to theirs: the stage's words, the old board sweeping
// away, the next board at the new field scale. With `ahead`, the stage is played (frames, no clicks) until the
// collapse timer has built the small fields' pictures; else the stage ends at once, as before they were built ahead.
void BenchArcadeStage(GFX::TSDLGameBase& host, const std::string& home, bool ahead)
{
    NoNo::TBoard picture;
    picture.Resize(3, 3);
    for (int32_t i = 0; i < 9; ++i)
        picture.GetField(i % 3, i / 3)->SetState(i % 2 == 0 ? NoNo::TFieldState::Red : NoNo::TFieldState::Blank);
    picture.RefreshAllLines();
    picture.GetSettings().GameMode = NoNo::gmS44_Collapse;
    picture.GetSettings().TotalTime = 3000;
    const std::string file = home + "/arcade.lv";
    picture.SaveLevelText(file, false);
    auto main = std::make_shared<NoNo::S40_GameMain>(file, true);
    host.GetStateManager().Start(main);
    host.ApplyPendingStateSwitch(host.GetStateManager());
    auto* run = dynamic_cast<NoNo::S44_Collapse*>(main->GetPlaySubState().get());
    if (run == nullptr) {
        std::fprintf(stderr, "the arcade run did not start\n");
        std::exit(1);
    }
    host.RunFramesFor(3000, false);
    while (run->GetCollapsePlay().GetStage() < NoNo::TCollapseRules::kSmallFieldsStage - 1)
        run->GetCollapsePlay().RaiseStage();
    GFX::TResourceBuilder& builder = *GFX::TResourceBuilder::GetSingleton();
    const auto played = Clock::now();
    g_lastFrame.reset();
    g_longestGap = 0.0;
    while (ahead && !run->IsNextStagePrepared() && MillisecondsSince(played) < 30000.0)
        host.RunFramesFor(10, false);
    const double playedMs = MillisecondsSince(played);
    const double playedGap = g_longestGap;
    // Told now: the change to the next stage lets go of what was made ahead for it.
    const bool prepared = run->IsNextStagePrepared();
    FillStageGoal(*run);
    const uint64_t built = builder.GetBuiltScriptCount();
    const double processorBefore = ProcessorMilliseconds();
    const auto start = Clock::now();
    g_lastFrame.reset();
    g_longestGap = 0.0;
    if (!run->CheckStageEnd()) {
        std::fprintf(stderr, "the stage did not end\n");
        std::exit(1);
    }
    while (run->IsStageChanging() && MillisecondsSince(start) < 30000.0)
        host.RunFramesFor(10, false);
    std::printf(
        "the arcade's change to the stage of small fields, %s: longest frame %6.1f ms [target < 250 ms]%s   "
        "change %7.1f ms   processor %6.1f ms   scripts built %llu   stage now %d",
        ahead ? "after the stage was played until its pictures were ready" : "the stage ended at once", g_longestGap,
        g_longestGap < 250.0 ? "" : " MISSED", MillisecondsSince(start), ProcessorMilliseconds() - processorBefore,
        static_cast<unsigned long long>(builder.GetBuiltScriptCount() - built), run->GetCollapsePlay().GetStage());
    if (ahead)
        std::printf("   ahead: %s after %6.0f ms of play, longest frame meanwhile %5.1f ms",
                    prepared ? "ready" : "NOT READY", playedMs, playedGap);
    std::printf("\n");
    host.GetStateManager().Stop();
    host.GetStateManager().ReleasePendingAndPrevious();
    host.DoFrame(true, true, false);
}

// The growing board's change from a solved board of the size to the next, one larger: the old board sweeping away,
// the next board generated and drawn at the scale that fits it, sweeping in. With `ahead`, the board is left alone
// (frames, no clicks) until the next board and its pictures were made ahead; else it is solved as soon as it takes
// input, and the change makes both, as before they were made ahead.
void BenchGrowingChange(GFX::TSDLGameBase& host, const std::string& home, int32_t size, bool ahead)
{
    NoNo::TBoard picture(WriteLevel(home, size));
    picture.GetSettings().GameMode = NoNo::gmS43_UnterlevelMania;
    const std::string file = home + "/growing" + std::to_string(size) + ".lv";
    picture.SaveLevelText(file, false);
    auto level = std::make_shared<NoNo::TLevel>();
    level->path = file;
    level->index = 40;
    auto main = std::make_shared<NoNo::S40_GameMain>(level);
    host.GetStateManager().Start(main);
    host.ApplyPendingStateSwitch(host.GetStateManager());
    auto* run = dynamic_cast<NoNo::S43_UnterlevelMania*>(main->GetPlaySubState().get());
    if (run == nullptr) {
        std::fprintf(stderr, "the growing run did not start\n");
        std::exit(1);
    }
    const auto entered = Clock::now();
    while (run->GetPlay().IsGameOver() && MillisecondsSince(entered) < 20000.0)
        host.RunFramesFor(10, false);
    const auto played = Clock::now();
    g_lastFrame.reset();
    g_longestGap = 0.0;
    while (ahead && !run->IsNextBoardPrepared() && MillisecondsSince(played) < 30000.0)
        host.RunFramesFor(10, false);
    const double playedMs = MillisecondsSince(played);
    const double playedGap = g_longestGap;
    const bool prepared = run->IsNextBoardPrepared();
    NoNo::TBoard& board = run->GetBoard();
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            if (board.GetField(x, y)->GetMark() != NoNo::TFieldMark::Covered)
                continue;
            run->GetPlay().SetGameOver(false);
            run->GetPlay().SelectTool(board.GetField(x, y)->IsGem() ? NoNo::kToolHand : NoNo::kToolHammer, true);
            const GFX::TMyPoint centre = NoNo::LayoutOf(board).GetFieldCentre(x, y);
            run->GetPlay().OnMouseDown({centre.x, centre.y, true, false});
            run->GetPlay().OnMouseUp();
        }
    GFX::TResourceBuilder& builder = *GFX::TResourceBuilder::GetSingleton();
    const uint64_t built = builder.GetBuiltScriptCount();
    const double processorBefore = ProcessorMilliseconds();
    const auto start = Clock::now();
    g_lastFrame.reset();
    g_longestGap = 0.0;
    while ((board.GetWidth() == size || run->IsBoardChanging()) && MillisecondsSince(start) < 30000.0)
        host.RunFramesFor(10, false);
    std::printf("the growing board's change %2d -> %2d, %s: longest frame %6.1f ms   change %7.1f ms   processor "
                "%6.1f ms   scripts built %llu   board now %d",
                size, size + 1, ahead ? "made ahead" : "solved at once", g_longestGap, MillisecondsSince(start),
                ProcessorMilliseconds() - processorBefore,
                static_cast<unsigned long long>(builder.GetBuiltScriptCount() - built), board.GetWidth());
    if (ahead)
        std::printf("   ahead: %s after %6.0f ms of rest, longest frame meanwhile %5.1f ms",
                    prepared ? "ready" : "NOT READY", playedMs, playedGap);
    std::printf("\n");
    host.GetStateManager().Stop();
    host.GetStateManager().ReleasePendingAndPrevious();
    host.DoFrame(true, true, false);
}

// Per size: its first entry (a new size) and the entries after it; a new size built ahead; back to a size.
void RunSizes(GFX::TSDLGameBase& host, const std::string& home, int runs)
{
    std::printf("level chosen -> playable board on the screen (game screen built, warm cache), %d runs each:\n", runs);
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
        std::printf("  %2d x %-2d  board shown %6.1f ms (worst %6.1f) [target < 300 ms]%s   input accepted %7.1f ms "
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
    std::printf("a new size, its pictures built ahead on the screen before it (temple map or tally), then entered:\n");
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
                    sizes[i], sizes[i], sizes[(i + 1) % 3], sizes[(i + 1) % 3], shown[shown.size() / 2], shown.back(),
                    shown[shown.size() / 2] < 300.0 ? "" : " MISSED", total[total.size() / 2], total.back());
    }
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
        const std::string path = argc > 2 ? argv[2] : std::string();
        if (path == "playtest")
            BenchPlayTest(host, home);
        else if (path == "arcade" || path == "arcade-ahead")
            BenchArcadeStage(host, home, path == "arcade-ahead");
        else if (path == "growing" || path == "growing-ahead")
            for (const int32_t size : {12, 24, 32})
                BenchGrowingChange(host, home, size, path == "growing-ahead");
        else if (!path.empty())
            std::fprintf(stderr, "no such path: %s (playtest, arcade, arcade-ahead, growing, growing-ahead)\n",
                         path.c_str());
        if (path.empty())
            RunSizes(host, home, runs);
    }
    SDL_Quit();
    // Kept on request, to compare the graphics cache it built with another build's.
    if (getenv("LEVELENTRYBENCH_KEEP_HOME") != nullptr)
        std::printf("home kept: %s\n", home.c_str());
    else
        std::filesystem::remove_all(home);
    return 0;
}
