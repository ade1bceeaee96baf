// The cost of a frame tick of a particle effect with 2000 live particles on a 1024 x 768 memory
// surface: the effect's advance (ageing, moving, emitting), its redraw and the dirty present. Each
// particle shows one of four 16 x 16 additive frames; the particles spread over a circle of 300
// pixels around the screen centre. Three ticks are measured:
//   plain    - a particle blitter drawing straight into the draw buffer;
//   preserve - a colour-preserving particle blitter (scratch clear, paint, one additive pass);
//   copy     - the reference: one full-screen copy with the copy routine, the bandwidth limit.
// The table at the end gives each frame as a multiple of the full-screen copy.

#include "engine/animation/StandingMotor.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"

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

std::map<std::string, int32_t> g_live;

// The four spark frames and one effect at the screen centre brought to its steady state.
class TScene : public benchsupport::TFrameScene
{
public:
    explicit TScene(bool preserveColour)
    {
        benchsupport::AddSparkFrames(*this);
        const GFX::TMyPoint centre(kFrameWidth / 2, kFrameHeight / 2);
        GFX::TParticleBlitter* blitter =
            preserveColour
                ? new GFX::TPreserveColorParticleBlitter(&root, std::make_unique<GFX::TStandingMotor>(centre))
                : new GFX::TParticleBlitter(&root, 5, std::make_unique<GFX::TStandingMotor>(centre));
        layer = benchsupport::AddSparkLayer(*blitter);
        for (int32_t i = 0; i < 3; ++i)
            Tick();
    }

    int32_t LiveParticles() const { return layer->GetParticleCount() - 1; }

private:
    std::shared_ptr<benchsupport::TBenchSparkLayer> layer;
};

// The frame ticks of one scene; the live particles are kept for the table under the benchmark's name.
void SceneFrames(benchmark::State& state, bool preserveColour, const char* name)
{
    TScene scene(preserveColour);
    for (auto _ : state)
        scene.Tick();
    g_live[name] = scene.LiveParticles();
    state.counters["live"] = scene.LiveParticles();
}

void ParticleFrame(benchmark::State& state)
{
    SceneFrames(state, false, "ParticleFrame");
}

void PreserveColorFrame(benchmark::State& state)
{
    SceneFrames(state, true, "PreserveColorFrame");
}

} // namespace

BENCHMARK(ParticleFrame)->Apply(FrameTiming);
BENCHMARK(PreserveColorFrame)->Apply(FrameTiming);
BENCHMARK(FullScreenCopy)->Apply(FrameTiming);

int main(int argc, char** argv)
{
    return benchsupport::RunFrameBenchmarks(argc, argv, [](const auto& bestSeconds, const char* set) {
        std::printf("\nFrame tick with %d particles, best of three (1024 x 768, %s):\n", benchsupport::kSparkParticles,
                    set);
        std::map<std::string, std::string> notes;
        for (const auto& [name, live] : g_live)
            notes[name] = std::to_string(live) + " live";
        benchsupport::PrintAgainstFullScreenCopy(bestSeconds, {"ParticleFrame", "PreserveColorFrame", "FullScreenCopy"},
                                                 20, notes);
    });
}
