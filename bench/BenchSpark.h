#pragma once

// The spark the frame benchmarks fill their particle layers with.

#include <cstdint>
#include <string>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/ParticleEmission.h"

namespace benchsupport {

// The name of the spark's frame animation; the benchmark that uses it inserts it.
inline constexpr char kSparkFrames[] = "bench-spark";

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

} // namespace benchsupport
