// The cost of a frame tick of the largest board at 1024 x 768: 32 x 32 tiles of 22 x 22 pixels
// (a board scale of 0.25), every tile playing an 8-frame animation started diagonal by diagonal as
// the board-reveal sweep does, over a full-screen backdrop, with 2000 live additive particles on
// top. Four ticks are measured:
//   sweep    - every tile animating and the particles live;
//   tiles    - every tile animating, no particles;
//   idle     - the same board with every tile still: nothing changes, nothing is redrawn;
//   copy     - the reference: one full-screen copy with the copy routine;
//   growth   - the tiles tick at 8 x 8, 16 x 16, 24 x 24 and 32 x 32 tiles of the same size: the cost
//              per tile should stay flat as the board grows (the redraw follows what changed).
// The table at the end gives each frame as a multiple of the full-screen copy, the growth as time
// per tile, and checks that the idle frame left the dirty region empty.

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardSweep.h"

#include <benchmark/benchmark.h>

#include "bench/BenchSpark.h"
#include "bench/FrameBenchSupport.h"
#include "bench/FrameScene.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using benchsupport::FrameTiming;
using benchsupport::FullScreenCopy;
using benchsupport::kFrameHeight;
using benchsupport::kFrameWidth;

constexpr int32_t kSide = 32;
constexpr int32_t kTileFrames = 8;
constexpr float kBoardScale = 0.25f;

constexpr char kTileAnimation[] = "bench-tile-appear";
constexpr char kTileStill[] = "bench-tile-still";
constexpr char kBackdrop[] = "bench-backdrop";

std::map<std::string, std::string> g_notes;

enum class TBoardMotion
{
    Sweep,
    TilesOnly,
    Idle
};

// A colour with a faint 16-pixel pattern, brighter frame by frame.
benchsupport::TPixelFunction Patterned(uint32_t colour, uint32_t frameStep)
{
    return [colour, frameStep](int32_t frame, int32_t x, int32_t y) {
        return colour + uint32_t(frame) * frameStep + uint32_t((x ^ y) & 15) * 0x010101u;
    };
}

class TScene : public benchsupport::TFrameScene
{
public:
    explicit TScene(TBoardMotion motion, int32_t side = kSide)
    {
        const int32_t cell = NoNo::CellSizeFor(kBoardScale, 1.0f);
        const int32_t tile = cell - 1;
        AddImage(kBackdrop, kFrameWidth, kFrameHeight, GFX::TBlitMode::Normal, Patterned(0x203040u, 0));
        AddAnimation(kTileAnimation, kTileFrames, tile, GFX::TBlitMode::Normal, Patterned(0x404040u, 0x101008u));
        AddImage(kTileStill, tile, tile, GFX::TBlitMode::Normal, Patterned(0x808070u, 0));
        benchsupport::AddSparkFrames(*this);

        auto* screen = new GFX::TCompositeBlitter(&root, 10000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        new GFX::TDIBBlitter(screen, 30000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()),
                             std::make_unique<GFX::TDummyBlitAnimator>(kBackdrop), GFX::THotspot::TopLeft);

        const int32_t boardSide = side * cell + 6 * NoNo::GapWidthFor(side, 1.0f);
        const NoNo::TBoardLayout layout(
            side, side, cell, NoNo::GapWidthFor(side, 1.0f), true,
            {(kFrameWidth - boardSide) / 2 + cell / 2, (kFrameHeight - boardSide) / 2 + cell / 2});
        // Every tile loops its appear animation, offset by its diagonal's start as in the sweep.
        const int32_t step = NoNo::DefaultSweepStepMs(side, side);
        for (const NoNo::TSweepStart& turn : NoNo::PlanSweep(side, side, step)) {
            std::unique_ptr<GFX::TBlitAnimator> animator;
            if (motion == TBoardMotion::Idle) {
                animator = std::make_unique<GFX::TDummyBlitAnimator>(kTileStill);
            } else {
                const GFX::TMyTime start = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), turn.delayMs);
                animator = std::make_unique<GFX::TDynamicBlitAnimator>(
                    kTileAnimation,
                    std::make_unique<GFX::TLinearTIF>(start, GFX::TMyTime::PlusMilliseconds(start, 350), 3, -1));
            }
            new GFX::TDIBBlitter(screen, 1000,
                                 std::make_unique<GFX::TStandingMotor>(layout.GetFieldCentre(turn.x, turn.y)),
                                 std::move(animator), GFX::THotspot::Centre);
        }
        if (motion == TBoardMotion::Sweep) {
            auto* sparks = new GFX::TParticleBlitter(
                screen, 15, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(kFrameWidth / 2, kFrameHeight / 2)));
            layer = benchsupport::AddSparkLayer(*sparks);
        }
        for (int32_t i = 0; i < 3; ++i)
            Tick();
    }

    int32_t LiveParticles() const { return layer ? layer->GetParticleCount() - 1 : 0; }

private:
    std::shared_ptr<benchsupport::TBenchSparkLayer> layer;
};

void SweepFrame(benchmark::State& state)
{
    TScene scene(TBoardMotion::Sweep);
    for (auto _ : state)
        scene.Tick();
    g_notes["SweepFrame"] = std::to_string(scene.LiveParticles()) + " live particles";
}

void TilesFrame(benchmark::State& state)
{
    TScene scene(TBoardMotion::TilesOnly);
    for (auto _ : state)
        scene.Tick();
}

void TilesGrowth(benchmark::State& state)
{
    TScene scene(TBoardMotion::TilesOnly, int32_t(state.range(0)));
    for (auto _ : state)
        scene.Tick();
}

void IdleFrame(benchmark::State& state)
{
    TScene scene(TBoardMotion::Idle);
    int64_t drawn = 0;
    for (auto _ : state)
        drawn += scene.Tick() ? 1 : 0;
    g_notes["IdleFrame"] = drawn == 0 ? "dirty region empty every tick" : std::to_string(drawn) + " ticks drew";
}

} // namespace

BENCHMARK(SweepFrame)->Apply(FrameTiming);
BENCHMARK(TilesFrame)->Apply(FrameTiming);
BENCHMARK(TilesGrowth)->Apply(FrameTiming)->Arg(8)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(IdleFrame)->Apply(FrameTiming);
BENCHMARK(FullScreenCopy)->Apply(FrameTiming);

int main(int argc, char** argv)
{
    return benchsupport::RunFrameBenchmarks(argc, argv, [](const auto& bestSeconds, const char* set) {
        std::printf("\nBoard frame tick, 32 x 32 at 1024 x 768, best of three (%s):\n", set);
        benchsupport::PrintAgainstFullScreenCopy(
            bestSeconds, {"SweepFrame", "TilesFrame", "IdleFrame", "FullScreenCopy"}, 16, g_notes);
        std::printf("Tiles tick by board side (time per animating tile; flat when linear):\n");
        for (const int side : {8, 16, 24, 32}) {
            const auto found = bestSeconds.find("TilesGrowth/" + std::to_string(side));
            if (found != bestSeconds.end())
                std::printf("  %2d x %2d %9.3f ms  %6.3f us a tile\n", side, side, found->second * 1000.0,
                            found->second * 1e6 / double(side * side));
        }
    });
}
