// Playing a level, timed in one run:
//   field action  - a pointer event over a field of a 32 x 32 board up to its outcome (guess test on
//                   the field's row and column, the mark, the combos), with both lines the costliest
//                   kind (32 cells, 9 single-cell blocks, nothing known), target under 1 ms;
//   level start   - a 32 x 32 level from its file to a board the player can act on (load, the
//                   game-main state and its play sub-state), target under 300 ms with the screen.
// A timed tool rather than Google Benchmark: the worst case of a click matters as much as its mean.
// Each action is timed by the wall clock and by the processor time of this thread; an action during
// which the system took the processor away (an involuntary switch of this thread) is counted apart,
// since on a shared machine its wall time says how long another program ran, not what the click cost.
// The five slowest actions are listed with their outcome, their page faults (a click that first
// touches memory waits for the system, on a virtual machine up to a millisecond a page) and what the
// level held then, so that a slow click explains itself.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/Board.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/S40_GameMain.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ThreadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct TThreadCounts
{
    long involuntarySwitches = 0;
    long pageFaults = 0;
};

TThreadCounts ThreadCounts()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nivcsw, usage.ru_minflt + usage.ru_majflt};
}

// The value below which the share of the sorted values lies.
double Quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Row 0 and column 0 both hold nine single gems in 32 cells; the rest is a checker pattern.
std::shared_ptr<NoNo::TBoard> WorstBoard()
{
    auto board = std::make_shared<NoNo::TBoard>();
    board->Resize(32, 32);
    for (int32_t x = 0; x < 32; ++x)
        for (int32_t y = 0; y < 32; ++y) {
            const bool edge = x == 0 || y == 0;
            const bool gem = edge ? ((x + y) % 2 == 0 && x + y < 17) : (x + y) % 3 == 0;
            board->GetField(x, y)->SetState(gem ? NoNo::TFieldState::Red : NoNo::TFieldState::Blank);
        }
    board->RefreshAllLines();
    GeometryOf(*board).cell = 20;
    GeometryOf(*board).position = {10, 10};
    PlaceFields(*board);
    return board;
}

// Keeps what the last action came to, so that a slow action can be told by its kind.
class TOutcomeRecorder : public NoNo::ILevelPlayView
{
public:
    void GemFound(NoNo::TBoardField&) override { outcome = "gem uncovered"; }
    void TrapBroken(NoNo::TBoardField&) override { outcome = "trap smashed"; }
    void TrapTriggered(NoNo::TBoardField&, int32_t) override { outcome = "trap triggered"; }
    void GemBroken(NoNo::TBoardField&, int32_t) override { outcome = "gem smashed"; }
    std::shared_ptr<NoNo::TBoardField> FieldAtPoint(const NoNo::TBoard& board, int32_t x, int32_t y) const override
    {
        return FieldAt(board, x, y);
    }

    const char* outcome = "none";
};

struct TActionRecord
{
    int index = 0;
    double wallMs = 0.0;
    double processorMs = 0.0;
    long pageFaults = 0;
    bool switched = false;
    const char* outcome = "";
    std::size_t historyLength = 0;
    std::size_t pendingAutoSolves = 0;
};

void ReportActions(const std::vector<TActionRecord>& actions)
{
    std::vector<double> wall, processor, unswitchedWall, unswitchedProcessor;
    double total = 0.0;
    int switched = 0, faulted = 0;
    for (const TActionRecord& action : actions) {
        wall.push_back(action.wallMs);
        processor.push_back(action.processorMs);
        total += action.wallMs;
        if (action.switched)
            ++switched;
        else {
            unswitchedWall.push_back(action.wallMs);
            unswitchedProcessor.push_back(action.processorMs);
        }
        if (action.pageFaults != 0)
            ++faulted;
    }
    const auto count = static_cast<int>(actions.size());
    std::printf("field action on 32 x 32, worst lines: best %.4f ms, mean %.4f ms, worst %.4f ms  [target < 1 ms]\n",
                Quantile(wall, 0.0), total / count, Quantile(wall, 1.0));
    std::printf("  wall:      median %.4f ms, 99th percentile %.4f ms\n", Quantile(wall, 0.5), Quantile(wall, 0.99));
    std::printf("  processor: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms (this thread's own time)\n",
                Quantile(processor, 0.5), Quantile(processor, 0.99), Quantile(processor, 1.0));
    // On a virtual machine the processor time of a switched action also holds time the host gave
    // to others, so the worst of the actions that kept the processor is the click's own worst.
    std::printf("  %d of %d actions lost the processor to another program (worst of the others: wall %.4f ms, "
                "processor %.4f ms); %d took page faults\n",
                switched, count, Quantile(unswitchedWall, 1.0), Quantile(unswitchedProcessor, 1.0), faulted);
    // The slowest actions by their own processor time, with what they did and what the level held
    // then: a regression shows here which action pays for it and whether page faults came with it.
    std::vector<TActionRecord> slowest = actions;
    std::sort(slowest.begin(), slowest.end(),
              [](const TActionRecord& a, const TActionRecord& b) { return a.processorMs > b.processorMs; });
    slowest.resize(std::min<std::size_t>(slowest.size(), 5));
    std::printf("  slowest actions (processor ms, wall ms, page faults, outcome, moves recorded, queued automatic "
                "marks):\n");
    for (const TActionRecord& action : slowest)
        std::printf("    #%-3d %.4f %.4f %3ld faults%s  %-15s %3zu moves %zu queued\n", action.index,
                    action.processorMs, action.wallMs, action.pageFaults, action.switched ? " (switched)" : "",
                    action.outcome, action.historyLength, action.pendingAutoSolves);
}

} // namespace

int main()
{
    {
        auto board = WorstBoard();
        TOutcomeRecorder view;
        NoNo::TLevelPlay play(board, nullptr, view, NoNo::TLevelPlayOptions{});
        play.ResumeClock();
        constexpr int kRuns = 300;
        // Written in place: growing it between the actions would touch new memory of its own.
        std::vector<TActionRecord> actions(kRuns);
        const GFX::TMyPoint target = LayoutOf(*board).GetFieldCentre(31, 0);
        for (int run = 0; run < kRuns; ++run) {
            GFX::SetFrameClockFromTicks(uint32_t(1000 + run * 400));
            board->GetField(31, 0)->SetMark(NoNo::TFieldMark::Covered);
            board->SetCurrentTool(board->GetField(31, 0)->IsGem() ? NoNo::kToolHand : NoNo::kToolHammer);
            view.outcome = "none";
            const TThreadCounts countsBefore = ThreadCounts();
            const double processorBefore = ThreadProcessorMilliseconds();
            const auto start = Clock::now();
            play.OnMouseDown({target.x, target.y, true, false});
            const double ms = MillisecondsSince(start);
            const double processorMs = ThreadProcessorMilliseconds() - processorBefore;
            const TThreadCounts countsAfter = ThreadCounts();
            play.OnMouseUp();
            actions[std::size_t(run)] = {run,
                                         ms,
                                         processorMs,
                                         countsAfter.pageFaults - countsBefore.pageFaults,
                                         countsAfter.involuntarySwitches != countsBefore.involuntarySwitches,
                                         view.outcome,
                                         play.GetHistory().size(),
                                         play.GetPendingAutoSolves().size()};
        }
        ReportActions(actions);
    }
    {
        const std::string file = (std::filesystem::temp_directory_path() / "marrowdale-playbench.lv").string();
        WorstBoard()->SaveLevelText(file, false);
        constexpr int kRuns = 20;
        double best = 1e9, total = 0.0;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = Clock::now();
            auto state = std::make_shared<NoNo::S40_GameMain>(file, true);
            const double ms = MillisecondsSince(start);
            best = std::min(best, ms);
            total += ms;
        }
        std::filesystem::remove(file);
        std::printf("level start 32 x 32 (file to playable rules, without the screen): best %.3f ms, mean %.3f ms\n",
                    best, total / kRuns);
    }
    return 0;
}
