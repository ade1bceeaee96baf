// The cost of a frame tick on a 1024 x 768 memory surface while three found gems fly onto the
// counter at once, as a fast machine shows them: each with its trail of sparkles and stars at full
// emission, the turning gem and its two glows. The gems start 300 ms apart; only the ticks in which
// all three trails glow at full strength are measured (the flights are started again, untimed, when
// that stretch is over). Particle frames are 48 x 48 additive images, the gems 80 x 80, the glows
// 256 x 256, as the game draws them at this size.
//   threegems - the frame tick with the three flights;
//   copy      - the reference: one full-screen copy with the copy routine, the bandwidth limit.

#include "engine/foundation/StringUtils.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "game/particles/MagicTrails.h"
#include "game/play/effects/GemFlight.h"

#include <benchmark/benchmark.h>

#include "bench/FrameBenchSupport.h"
#include "bench/FrameScene.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::FrameTiming;
using benchsupport::FullScreenCopy;
using benchsupport::kFrameMilliseconds;

constexpr int32_t kGems = 3;
constexpr int32_t kStaggerMs = 300;
// From the last gem's full trail to the first gem's landing.
constexpr int32_t kFullFromMs = NoNo::TGemFlight::kTrailRiseMs + (kGems - 1) * kStaggerMs;
constexpr int32_t kFullUntilMs = NoNo::TGemFlight::kLandingMs;

int32_t g_liveParticles = 0;

class TScene : public benchsupport::TFrameScene
{
public:
    TScene()
    {
        for (GFX::TDIBParticleFrames* frames :
             {&MagicTrails::Sparkle::Frames(), &MagicTrails::SmallStars::Frames(), &MagicTrails::BigStars::Frames()}) {
            std::vector<std::string> names;
            SplitString(frames->GetFrameList(), ',', names);
            for (const std::string& name : names)
                AddAnimation(name, 8, 48, GFX::TBlitMode::Additive, Shaded(0x302010));
        }
        AddImage(NoNo::TGemFlight::StillImageName("red"), 80, 80, GFX::TBlitMode::Additive, Shaded(0x602020));
        AddAnimation(NoNo::TGemFlight::TurningImageName("red"), 12, 80, GFX::TBlitMode::Additive, Shaded(0x602020));
        for (const char* glow : {"big-orangeglow-rotating.png", "big-blueglow-rotating.png"})
            AddAnimation(glow, 16, 256, GFX::TBlitMode::Additive, Shaded(0x201008));
        for (GFX::TDIBParticleFrames* frames :
             {&MagicTrails::Sparkle::Frames(), &MagicTrails::SmallStars::Frames(), &MagicTrails::BigStars::Frames()})
            frames->Load(surface);
    }
    ~TScene() { Clear(); }

    // The three flights from fields of a large board towards the counter, brought to the stretch
    // in which every trail glows at full strength.
    void Launch()
    {
        Clear();
        m_start = now;
        for (int32_t i = 0; i < kGems; ++i) {
            NoNo::TGemFlight::TSetup setup;
            setup.field = {120 + 160 * i, 560 - 120 * i};
            setup.slot = {860 + 30 * i, 540};
            setup.slotDepth = 101 + i;
            setup.performance = GFX::TPerformanceLevel::Fast;
            setup.colour = "red";
            setup.glowChoice = 1;
            NoNo::TGemFlight::Launch(root, root, setup, nullptr);
            for (int32_t t = 0; t < kStaggerMs; t += kFrameMilliseconds)
                Tick();
        }
        while (Elapsed() < kFullFromMs)
            Tick();
    }

    // The frame loop's tick after the flights that ended have gone.
    void Tick()
    {
        GFX::TBlitter::DeleteObsoleteBlitters();
        surface.ForgetPresentedRects();
        TFrameScene::Tick();
    }

    bool InFullStretch() const { return Elapsed() < kFullUntilMs; }

    int32_t LiveParticles() const
    {
        int32_t live = 0;
        for (std::size_t i = 0; i < root.GetChildCount(); ++i)
            if (auto* trail = dynamic_cast<GFX::TParticleBlitter*>(root.GetChild(i)))
                for (const auto& layer : trail->GetLayers())
                    live += layer->GetParticleCount() - 1;
        return live;
    }

private:
    // One colour, a shade brighter frame by frame.
    static benchsupport::TPixelFunction Shaded(uint32_t colour)
    {
        return [colour](int32_t frame, int32_t, int32_t) { return colour + uint32_t(frame) * 0x040404u; };
    }

    int32_t Elapsed() const { return int32_t(now - m_start); }

    void Clear()
    {
        // The tree lets go of the obsolete in its next frame.
        for (std::size_t i = 0; i < root.GetChildCount(); ++i)
            root.GetChild(i)->MarkObsolete();
        Tick();
        GFX::TBlitter::DeleteObsoleteBlitters();
    }

    uint32_t m_start = 0;
};

void ThreeGemsInFlight(benchmark::State& state)
{
    TScene scene;
    scene.Launch();
    for (auto _ : state) {
        if (!scene.InFullStretch()) {
            state.PauseTiming();
            g_liveParticles = scene.LiveParticles();
            scene.Launch();
            state.ResumeTiming();
        }
        scene.Tick();
    }
    state.counters["live"] = g_liveParticles;
}

} // namespace

BENCHMARK(ThreeGemsInFlight)->Apply(FrameTiming);
BENCHMARK(FullScreenCopy)->Apply(FrameTiming);

int main(int argc, char** argv)
{
    return benchsupport::RunFrameBenchmarks(argc, argv, [](const auto& bestSeconds, const char* set) {
        std::printf("\nFrame tick with %d gems in flight, best of three (1024 x 768, %s; %d live particles):\n", kGems,
                    set, g_liveParticles);
        benchsupport::PrintAgainstFullScreenCopy(bestSeconds, {"ThreeGemsInFlight", "FullScreenCopy"}, 20);
    });
}
