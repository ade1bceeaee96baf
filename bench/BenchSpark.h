#pragma once

// The spark the frame benchmarks fill their particle layers with, its frames and its layer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/ParticleEmission.h"

#include "bench/FrameScene.h"

namespace benchsupport {

// The name of the spark's frame animation (AddSparkFrames inserts it).
inline constexpr char kSparkFrames[] = "bench-spark";
constexpr int32_t kSparkParticles = 2000;
constexpr int32_t kSparkSize = 16;

// Lives a second at two particles a millisecond: a full layer of 2000 in the steady state.
class TBenchSpark : public GFX::TDIBParticle<kSparkFrames>
{
public:
    void Init() override
    {
        const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
        m_position = emission.position;
        m_velocity = GFX::TMyFloatPoint(emission.direction.x * 0.1f, emission.direction.y * 0.1f);
    }
    int32_t GetLifetimeMs() override { return 1000; }
    void Update(int32_t ms) override { m_velocity.y += 0.0002f * static_cast<float>(ms); }
    float GetEmissionRate() const override { return 2.0f; }
    std::string GetName() const override { return "BenchSpark"; }
};

using TBenchSparkLayer = GFX::TMultiEmitterParticleLayer<TBenchSpark, kSparkParticles>;

// The spark's four 16 x 16 additive frames, each a shade brighter than the one before.
inline void AddSparkFrames(TFrameScene& scene)
{
    scene.AddAnimation(kSparkFrames, 4, kSparkSize, GFX::TBlitMode::Additive,
                       [](int32_t frame, int32_t, int32_t) { return uint32_t(0x10 + frame * 8) * 0x010101u; });
}

// A layer of sparks emitted over a circle of 300 pixels around the blitter, prewarmed.
inline std::shared_ptr<TBenchSparkLayer> AddSparkLayer(GFX::TParticleBlitter& blitter)
{
    auto layer = std::make_shared<TBenchSparkLayer>();
    layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(300));
    blitter.AddLayer(layer);
    GFX::PrewarmBlitter(blitter);
    return layer;
}

} // namespace benchsupport
