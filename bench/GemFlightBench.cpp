// The cost of a frame tick on a 1024 x 768 memory surface while three found gems fly onto the
// counter at once, as a fast machine shows them: each with its trail of sparkles and stars at full
// emission, the turning gem and its two glows. The gems start 300 ms apart; only the ticks in which
// all three trails glow at full strength are measured (the flights are started again, untimed, when
// that stretch is over). Particle frames are 48 x 48 additive images, the gems 80 x 80, the glows
// 256 x 256, as the game draws them at this size.
//   threegems - the frame tick with the three flights;
//   copy      - the reference: one full-screen copy with the copy routine, the bandwidth limit.

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/StringUtils.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitMode.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"
#include "game/particles/MagicTrails.h"
#include "game/play/GemFlight.h"

#include <benchmark/benchmark.h>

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

constexpr int32_t kFrameMilliseconds = 16;
constexpr int32_t kGems = 3;
constexpr int32_t kStaggerMs = 300;
// From the last gem's full trail to the first gem's landing.
constexpr int32_t kFullFromMs = NoNo::TGemFlight::kTrailRiseMs + (kGems - 1) * kStaggerMs;
constexpr int32_t kFullUntilMs = NoNo::TGemFlight::kLandingMs;

int32_t g_liveParticles = 0;

class TScene
{
public:
    TScene() : surface(benchsupport::kFrameWidth, benchsupport::kFrameHeight), root(&surface)
    {
        for (GFX::TDIBParticleFrames* frames :
             {&MagicTrails::Sparkle::Frames(), &MagicTrails::SmallStars::Frames(), &MagicTrails::BigStars::Frames()}) {
            std::vector<std::string> names;
            SplitString(frames->GetFrameList(), ',', names);
            for (const std::string& name : names)
                AddAnimation(name, 8, 48, 0x302010);
        }
        AddImage(NoNo::TGemFlight::StillImageName("red"), 0, 80, 0x602020);
        AddAnimation(NoNo::TGemFlight::TurningImageName("red"), 12, 80, 0x602020);
        for (const char* glow : {"big-orangeglow-rotating.png", "big-blueglow-rotating.png"})
            AddAnimation(glow, 16, 256, 0x201008);
        for (GFX::TDIBParticleFrames* frames :
             {&MagicTrails::Sparkle::Frames(), &MagicTrails::SmallStars::Frames(), &MagicTrails::BigStars::Frames()})
            frames->Load(surface);
        m_now = 100000;
        GFX::SetFrameClockFromTicks(m_now);
    }
    ~TScene() { Clear(); }

    // The three flights from fields of a large board towards the counter, brought to the stretch
    // in which every trail glows at full strength.
    void Launch()
    {
        Clear();
        m_start = m_now;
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

    void Tick()
    {
        GFX::TBlitter::DeleteObsoleteBlitters();
        m_now += kFrameMilliseconds;
        GFX::SetFrameClockFromTicks(m_now);
        surface.ForgetPresentedRects();
        root.AdvanceTo(GFX::TMyTime::Now(), false);
        root.Reblit();
        surface.PresentDirty(0, 0);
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
    int32_t Elapsed() const { return int32_t(m_now - m_start); }

    void Clear()
    {
        // The tree lets go of the obsolete in its next frame.
        for (std::size_t i = 0; i < root.GetChildCount(); ++i)
            root.GetChild(i)->MarkObsolete();
        Tick();
        GFX::TBlitter::DeleteObsoleteBlitters();
    }

    void AddImage(const std::string& name, int32_t frame, int32_t size, uint32_t colour)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(size, size, 32);
        image->SetBlitMode(GFX::TBlitMode::Additive);
        for (int32_t y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < size; ++x)
                row[x] = colour + uint32_t(frame) * 0x040404u;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    void AddAnimation(const std::string& name, int32_t frames, int32_t size, uint32_t colour)
    {
        manager.InsertResource(name, std::make_unique<TFrameAnimation>(frames), false);
        for (int32_t frame = 0; frame < frames; ++frame)
            AddImage(name + "#" + std::to_string(frame), frame, size, colour);
    }

    GFX::TResManager manager{uint64_t(1) << 30, uint64_t(1) << 29};
    GFX::TRandomizer randomizer{1};
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    uint32_t m_now = 0;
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

BENCHMARK(ThreeGemsInFlight)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(FullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(3);

int main(int argc, char** argv)
{
    const char* set = nullptr;
    const auto best = benchsupport::RunKeepingTheBest(argc, argv, set);
    if (!best)
        return 1;
    std::printf("\nFrame tick with %d gems in flight, best of three (1024 x 768, %s; %d live particles):\n", kGems, set,
                g_liveParticles);
    benchsupport::PrintAgainstFullScreenCopy(*best, {"ThreeGemsInFlight", "FullScreenCopy"}, 20);
    return 0;
}
