#pragma once

// The feathery glow the owl tool leaves on a field.

#include <string>

#include "engine/particles/MultiEmitterParticleLayer.h"
#include "game/particles/DecelerationKinds.h"

namespace OwlParticles {

inline constexpr char Owlparticle_HANDLE[] = "eulenpartikel_anim";

class Owlparticle : public GameParticles::TBrakingParticle<Owlparticle_HANDLE>
{
public:
    void Init() override;
    int32_t GetLifetimeMs() override { return BurstLifetime(); }
    void Update(int32_t ms) override { Brake(ms); }
    // A burst: the layer fills within a few milliseconds.
    float GetEmissionRate() const override { return 36.0f; }
    std::string GetName() const override { return "Owlparticle"; }
};

using OwlparticleLayer = GFX::TMultiEmitterParticleLayer<Owlparticle, 75>;

} // namespace OwlParticles
