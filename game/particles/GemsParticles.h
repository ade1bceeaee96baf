/*
 * Each gem takes its start point, a jittered speed and a gravity of its own in Init, then falls
 * under that gravity until its five seconds are over. The layer's tuning acts in two places: the
 * gravity factor when a gem starts, the emission factor whenever the rate is asked for. From the
 * first kind to the third the gravity gets weaker while the rate and the layer's capacity grow, so
 * the gems that fall hardest are also the fewest.
 */
#pragma once

// Gems raining over the arcade high-score screen, in three sizes. The screen gives each layer the
// emission and gravity factors for the place of the new entry.

#include <cstdint>
#include <string>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/ParticleEmission.h"
#include "game/particles/KindMotion.h"
#include "game/particles/KindTuning.h"

namespace GemsParticles {

// Named arrays because a string literal cannot be a template argument; each is the frame list of
// one kind.
inline constexpr char GemsParticles_HANDLE[] = "gem1,gem2,gem3,gem4,gem5,gem6";
inline constexpr char GemsParticles_HANDLE2[] = "gem11,gem12,gem13,gem14,gem15,gem16";
inline constexpr char GemsParticles_HANDLE3[] = "gem21,gem22,gem23,gem24,gem25,gem26";

// Gravity in thousandths of a pixel per ms², drawn per particle from base … base + spread − 1
// thousandths and multiplied by the kind's gravity factor.
template <const char* FrameList, int32_t GravitySpread, int32_t GravityBase>
class TFallingGem : public GFX::TDIBParticle<FrameList>
{
public:
    int32_t GetLifetimeMs() override { return 5000; }
    // Only the vertical speed changes; the sideways speed stays as it was at the start.
    void Update(int32_t ms) override { this->m_velocity.y += m_gravity * static_cast<float>(ms); }
    float GetGravity() const { return m_gravity; }

protected:
    void StartFalling(float gravityFactor)
    {
        const GFX::TParticleEmission emission = this->GetLayer()->EmitPoint();
        this->m_position = emission.position;
        // At scale 1 this gives speeds from 58 to 116.
        this->m_velocity = GameParticles::JitteredVelocity(emission.direction, 59, 87, GameParticles::SurfaceScale());
        // A second draw, after the one for the speed, so a fast gem is not bound to be a heavy
        // one.
        const int32_t r = GFX::NextParticleRandom();
        // With spread 40, base 120 and factor 1, r = 50 gives 10 + 120 = 130 and so a gravity of
        // 0.13.
        m_gravity = static_cast<float>(r % GravitySpread + GravityBase) * gravityFactor * 0.001f;
    }

    float m_gravity = 0.0f;
};

class GemParticle : public TFallingGem<GemsParticles_HANDLE, 40, 120>, public GameParticles::TTunableParticle
{
public:
    // The factor is read at the start, so a new tuning leaves the gravity of gems already falling
    // unchanged.
    void Init() override { StartFalling(m_tuning.gravity); }
    float GetEmissionRate() const override { return 0.02f * m_tuning.emission; }
    std::string GetName() const override { return "GemParticle"; }
};

class GemParticle2 : public TFallingGem<GemsParticles_HANDLE2, 30, 90>, public GameParticles::TTunableParticle
{
public:
    void Init() override { StartFalling(m_tuning.gravity); }
    float GetEmissionRate() const override { return 0.05f * m_tuning.emission; }
    std::string GetName() const override { return "GemParticle2"; }
};

class GemParticle3 : public TFallingGem<GemsParticles_HANDLE3, 20, 60>, public GameParticles::TTunableParticle
{
public:
    void Init() override { StartFalling(m_tuning.gravity); }
    float GetEmissionRate() const override { return 0.1f * m_tuning.emission; }
    std::string GetName() const override { return "GemParticle3"; }
};

using GemParticleLayer = GameParticles::TTunedLayer<GemParticle, 80>;
using GemParticle2Layer = GameParticles::TTunedLayer<GemParticle2, 200>;
using GemParticle3Layer = GameParticles::TTunedLayer<GemParticle3, 400>;

} // namespace GemsParticles
