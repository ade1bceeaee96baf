#pragma once

// The sparkles and stars around an uncovered gem, and the slower, longer-lived "pyramid" variants
// that follow a gem flying up. A gem's flight gives its three layers one emission factor; the
// pyramid kinds share the frames and names of their plain kinds but keep fixed rates.

#include <cstdint>
#include <string>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleEmission.h"
#include "game/particles/KindMotion.h"
#include "game/particles/KindTuning.h"

inline constexpr char Sparkle_RHANDLE[] = "particle-sparkle-animation";
inline constexpr char SmallStars_RHANDLE[] =
    "particle-smallstars-animation1,particle-smallstars-animation2,particle-smallstars-animation3,"
    "particle-smallstars-animation4,particle-smallstars-animation5";
inline constexpr char BigStars_RHANDLE[] = "particle-bigstars-animation1";

namespace MagicTrails {

// The slow jittered speed all trail kinds start with.
template <const char* FrameList> class TTrailParticle : public GFX::TDIBParticle<FrameList>
{
protected:
    void StartDrifting()
    {
        const GFX::TParticleEmission emission = this->GetLayer()->EmitPoint();
        this->m_position = emission.position;
        this->m_velocity = GameParticles::JitteredVelocity(emission.direction, 2, 20, GameParticles::SurfaceScale());
    }
    void Sink(int32_t ms) { this->m_velocity.y += 0.007f * static_cast<float>(ms); }
};

class Sparkle : public TTrailParticle<Sparkle_RHANDLE>, public GameParticles::TTunableParticle
{
public:
    void Init() override { StartDrifting(); }
    // 698 … 802 ms.
    int32_t GetLifetimeMs() override { return GFX::NextParticleRandom() % 105 + 698; }
    void Update(int32_t /*ms*/) override {}
    float GetEmissionRate() const override { return m_tuning.emission * 0.05f; }
    std::string GetName() const override { return "Sparkle"; }
};

class SmallStars : public TTrailParticle<SmallStars_RHANDLE>, public GameParticles::TTunableParticle
{
public:
    // Slows to 80 % of its start speed over its life.
    void Init() override;
    // 1279 … 1470 ms.
    int32_t GetLifetimeMs() override { return GFX::NextParticleRandom() % 192 + 1279; }
    void Update(int32_t ms) override;
    float GetEmissionRate() const override { return m_tuning.emission * 0.013f; }
    std::string GetName() const override { return "Smallstars"; }
    const GFX::TMyFloatPoint& GetAcceleration() const { return m_acceleration; }

private:
    GFX::TMyFloatPoint m_acceleration;
};

class BigStars : public TTrailParticle<BigStars_RHANDLE>, public GameParticles::TTunableParticle
{
public:
    void Init() override { StartDrifting(); }
    // 837 … 962 ms.
    int32_t GetLifetimeMs() override { return GFX::NextParticleRandom() % 126 + 837; }
    void Update(int32_t /*ms*/) override {}
    float GetEmissionRate() const override { return m_tuning.emission * 0.011f; }
    std::string GetName() const override { return "BigStars"; }
};

class Pyramid_Sparkle : public TTrailParticle<Sparkle_RHANDLE>
{
public:
    void Init() override { StartDrifting(); }
    // Even values 1396 … 1604 ms, twice a sparkle's life.
    int32_t GetLifetimeMs() override { return 2 * (GFX::NextParticleRandom() % 105) + 1396; }
    void Update(int32_t ms) override { Sink(ms); }
    float GetEmissionRate() const override { return 0.05f; }
    std::string GetName() const override { return "Sparkle"; }
};

class Pyramid_SmallStars : public TTrailParticle<SmallStars_RHANDLE>
{
public:
    void Init() override { StartDrifting(); }
    // Even values 2558 … 2940 ms.
    int32_t GetLifetimeMs() override { return 2 * (GFX::NextParticleRandom() % 192) + 2558; }
    void Update(int32_t ms) override { Sink(ms); }
    float GetEmissionRate() const override { return 0.013f; }
    std::string GetName() const override { return "Smallstars"; }
};

using SparkleLayer = GameParticles::TTunedLayer<Sparkle, 150>;
using SmallStarsLayer = GameParticles::TTunedLayer<SmallStars, 75>;
using BigStarsLayer = GameParticles::TTunedLayer<BigStars, 40>;
using Pyramid_SparkleLayer = GFX::TMultiEmitterParticleLayer<Pyramid_Sparkle, 100>;
using Pyramid_SmallStarsLayer = GFX::TMultiEmitterParticleLayer<Pyramid_SmallStars, 50>;

} // namespace MagicTrails
