// The cost of a frame tick of the largest board at 1024 x 768: 32 x 32 tiles of 22 x 22 pixels
// (a board scale of 0.25), every tile playing an 8-frame animation started diagonal by diagonal as
// the board-reveal sweep does, over a full-screen backdrop, with 2000 live additive particles on
// top. Four ticks are measured:
//   sweep    - every tile animating and the particles live;
//   tiles    - every tile animating, no particles;
//   idle     - the same board with every tile still: nothing changes, nothing is redrawn;
//   copy     - the reference: one full-screen copy with the copy routine.
// The table at the end gives each frame as a multiple of the full-screen copy and checks that the
// idle frame left the dirty region empty.

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Randomizer.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitMode.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/boardview/BoardSweep.h"
#include "game/model/BoardLayout.h"

#include <benchmark/benchmark.h>

#include "bench/BenchSpark.h"
#include "bench/FrameBenchSupport.h"
#include "bench/FrameListResource.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::FullScreenCopy;
using benchsupport::TFrameAnimation;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kSide = 32;
constexpr int32_t kParticles = 2000;
constexpr int32_t kFrameMilliseconds = 16;
constexpr int32_t kTileFrames = 8;
constexpr int32_t kSparkSize = 16;
constexpr float kBoardScale = 0.25f;

constexpr char kTileAnimation[] = "bench-tile-appear";
constexpr char kTileStill[] = "bench-tile-still";
constexpr char kBackdrop[] = "bench-backdrop";

using benchsupport::kSparkFrames;
using benchsupport::TBenchSpark;
using TSparkLayer = GFX::TMultiEmitterParticleLayer<TBenchSpark, kParticles>;

std::map<std::string, std::string> g_notes;

enum class TBoardMotion
{
    Sweep,
    TilesOnly,
    Idle
};

class TScene
{
public:
    explicit TScene(TBoardMotion motion) : surface(kScreenWidth, kScreenHeight), root(&surface)
    {
        const int32_t cell = NoNo::CellSizeFor(kBoardScale, 1.0f);
        const int32_t tile = cell - 1;
        AddImage(kBackdrop, kScreenWidth, kScreenHeight, 0x203040u, GFX::TBlitMode::Normal);
        manager.InsertResource(kTileAnimation, std::make_unique<TFrameAnimation>(kTileFrames), false);
        for (int32_t frame = 0; frame < kTileFrames; ++frame)
            AddImage(std::string(kTileAnimation) + "#" + std::to_string(frame), tile, tile,
                     0x404040u + uint32_t(frame) * 0x101008u, GFX::TBlitMode::Normal);
        AddImage(kTileStill, tile, tile, 0x808070u, GFX::TBlitMode::Normal);
        manager.InsertResource(kSparkFrames, std::make_unique<TFrameAnimation>(4), false);
        for (int32_t frame = 0; frame < 4; ++frame)
            AddImage(std::string(kSparkFrames) + "#" + std::to_string(frame), kSparkSize, kSparkSize,
                     uint32_t(0x10 + frame * 8) * 0x010101u, GFX::TBlitMode::Additive);

        m_now = 100000;
        GFX::SetFrameClockFromTicks(m_now);
        auto* screen = new GFX::TCompositeBlitter(&root, 10000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        new GFX::TDIBBlitter(screen, 30000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()),
                             std::make_unique<GFX::TDummyBlitAnimator>(kBackdrop), GFX::THotspot::TopLeft);

        const int32_t boardSide = kSide * cell + 6 * NoNo::GapWidthFor(kSide, 1.0f);
        const NoNo::TBoardLayout layout(
            kSide, kSide, cell, NoNo::GapWidthFor(kSide, 1.0f), true,
            {(kScreenWidth - boardSide) / 2 + cell / 2, (kScreenHeight - boardSide) / 2 + cell / 2});
        // Every tile loops its appear animation, offset by its diagonal's start as in the sweep.
        const int32_t step = NoNo::DefaultSweepStepMs(kSide, kSide);
        for (const NoNo::TSweepStart& turn : NoNo::PlanSweep(kSide, kSide, step)) {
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
                screen, 15, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(kScreenWidth / 2, kScreenHeight / 2)));
            layer = std::make_shared<TSparkLayer>();
            layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(300));
            sparks->AddLayer(layer);
            GFX::PrewarmBlitter(*sparks);
        }
        for (int32_t i = 0; i < 3; ++i)
            Tick();
    }
    ~TScene() { GFX::TBlitter::DeleteObsoleteBlitters(); }

    // Whether the tick drew anything.
    bool Tick()
    {
        m_now += kFrameMilliseconds;
        GFX::SetFrameClockFromTicks(m_now);
        root.AdvanceTo(GFX::TMyTime::Now(), false);
        root.Reblit();
        const bool drew = surface.GetDirtyTileMap().IsAnyDirty();
        surface.PresentDirty(0, 0);
        return drew;
    }

    int32_t LiveParticles() const { return layer ? layer->GetParticleCount() - 1 : 0; }

private:
    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour, GFX::TBlitMode mode)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        image->SetBlitMode(mode);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour + uint32_t((x ^ y) & 15) * 0x010101u;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    GFX::TResManager manager{uint64_t(1) << 30, uint64_t(1) << 29};
    GFX::TRandomizer randomizer{1};
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    std::shared_ptr<TSparkLayer> layer;
    uint32_t m_now = 0;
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

void IdleFrame(benchmark::State& state)
{
    TScene scene(TBoardMotion::Idle);
    int64_t drawn = 0;
    for (auto _ : state)
        drawn += scene.Tick() ? 1 : 0;
    g_notes["IdleFrame"] = drawn == 0 ? "dirty region empty every tick" : std::to_string(drawn) + " ticks drew";
}

} // namespace

BENCHMARK(SweepFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(TilesFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(IdleFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(FullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);

int main(int argc, char** argv)
{
    const char* set = nullptr;
    const auto best = benchsupport::RunKeepingTheBest(argc, argv, set);
    if (!best)
        return 1;
    const std::map<std::string, double>& bestSeconds = *best;

    std::printf("\nBoard frame tick, 32 x 32 at 1024 x 768, best of three (%s):\n", set);
    benchsupport::PrintAgainstFullScreenCopy(bestSeconds, {"SweepFrame", "TilesFrame", "IdleFrame", "FullScreenCopy"},
                                             16, g_notes);
    return 0;
}
