// The cost of a frame tick of a particle effect with 2000 live particles on a 1024 x 768 memory
// surface: the effect's advance (ageing, moving, emitting), its redraw and the dirty present. Each
// particle shows one of four 16 x 16 additive frames; the particles spread over a circle of 300
// pixels around the screen centre. Three ticks are measured:
//   plain    - a particle blitter drawing straight into the draw buffer;
//   preserve - a colour-preserving particle blitter (scratch clear, paint, one additive pass);
//   copy     - the reference: one full-screen copy with the copy routine, the bandwidth limit.
// The table at the end gives each frame as a multiple of the full-screen copy.

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Randomizer.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitMode.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"

#include <benchmark/benchmark.h>

#include "bench/BenchSpark.h"
#include "bench/FrameBenchSupport.h"
#include "bench/FrameListResource.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::FullScreenCopy;
using benchsupport::TFrameAnimation;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kParticles = 2000;
constexpr int32_t kFrameMilliseconds = 16;
constexpr int32_t kFrameSize = 16;

using TBenchLayer = GFX::TMultiEmitterParticleLayer<benchsupport::TBenchSpark, kParticles>;

std::map<std::string, int32_t> g_live;

// The resource manager with the four frames, a memory surface and its blit manager, and one
// effect at the screen centre brought to its steady state.
class TScene
{
public:
    explicit TScene(bool preserveColour) : surface(kScreenWidth, kScreenHeight), root(&surface)
    {
        manager.InsertResource(benchsupport::kSparkFrames, std::make_unique<TFrameAnimation>(4), false);
        for (int32_t frame = 0; frame < 4; ++frame)
            AddFrame(std::string(benchsupport::kSparkFrames) + "#" + std::to_string(frame), frame);
        m_now = 100000;
        GFX::SetFrameClockFromTicks(m_now);
        const GFX::TMyPoint centre(kScreenWidth / 2, kScreenHeight / 2);
        GFX::TParticleBlitter* blitter =
            preserveColour
                ? new GFX::TPreserveColorParticleBlitter(&root, std::make_unique<GFX::TStandingMotor>(centre))
                : new GFX::TParticleBlitter(&root, 5, std::make_unique<GFX::TStandingMotor>(centre));
        layer = std::make_shared<TBenchLayer>();
        layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(300));
        blitter->AddLayer(layer);
        GFX::PrewarmBlitter(*blitter);
        for (int32_t i = 0; i < 3; ++i)
            Tick();
    }
    ~TScene() { GFX::TBlitter::DeleteObsoleteBlitters(); }

    void Tick()
    {
        m_now += kFrameMilliseconds;
        GFX::SetFrameClockFromTicks(m_now);
        root.AdvanceTo(GFX::TMyTime::Now(), false);
        root.Reblit();
        surface.PresentDirty(0, 0);
    }

    int32_t LiveParticles() const { return layer->GetParticleCount() - 1; }

private:
    void AddFrame(const std::string& name, int32_t frame)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(kFrameSize, kFrameSize, 32);
        image->SetBlitMode(GFX::TBlitMode::Additive);
        for (int32_t y = 0; y < kFrameSize; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < kFrameSize; ++x)
                row[x] = uint32_t(0x10 + frame * 8) * 0x010101u;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    GFX::TResManager manager{uint64_t(1) << 30, uint64_t(1) << 29};
    GFX::TRandomizer randomizer{1};
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    std::shared_ptr<TBenchLayer> layer;
    uint32_t m_now = 0;
};

void ParticleFrame(benchmark::State& state)
{
    TScene scene(false);
    for (auto _ : state)
        scene.Tick();
    g_live["ParticleFrame"] = scene.LiveParticles();
    state.counters["live"] = scene.LiveParticles();
}

void PreserveColorFrame(benchmark::State& state)
{
    TScene scene(true);
    for (auto _ : state)
        scene.Tick();
    g_live["PreserveColorFrame"] = scene.LiveParticles();
    state.counters["live"] = scene.LiveParticles();
}

} // namespace

BENCHMARK(ParticleFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(PreserveColorFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(FullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);

int main(int argc, char** argv)
{
    const char* set = nullptr;
    const auto best = benchsupport::RunKeepingTheBest(argc, argv, set);
    if (!best)
        return 1;
    const std::map<std::string, double>& bestSeconds = *best;

    std::printf("\nFrame tick with %d particles, best of three (1024 x 768, %s):\n", kParticles, set);
    std::map<std::string, std::string> notes;
    for (const auto& [name, live] : g_live)
        notes[name] = std::to_string(live) + " live";
    benchsupport::PrintAgainstFullScreenCopy(bestSeconds, {"ParticleFrame", "PreserveColorFrame", "FullScreenCopy"}, 20,
                                             notes);
    return 0;
}
