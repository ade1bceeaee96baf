#pragma once

// Green smoke rising from a cursed field when it is uncovered.

#include <string>

#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/SimpleParticleLayer.h"
#include "game/particles/DecelerationKinds.h"

namespace CursedTileParticles {

inline constexpr char CursedSmoke_HANDLE[] = "green-smoke1,green-smoke2,green-smoke3";

class Smoke : public GameParticles::TBrakingParticle<CursedSmoke_HANDLE>
{
public:
    void Init() override;
    int32_t GetLifetimeMs() override { return BurstLifetime(); }
    void Update(int32_t ms) override { Brake(ms); }
    float GetEmissionRate() const override { return 100.0f; }
    std::string GetName() const override { return "CursedSmoke"; }
};

// On a moving blitter (and a single particle, for the editor's smoke test), and around a circle.
using SmokeLayer = GFX::TSimpleParticleLayer<Smoke, 400>;
using SingleSmokeLayer = GFX::TSimpleParticleLayer<Smoke, 1>;
using SmokeCircleLayer = GFX::TMultiEmitterParticleLayer<Smoke, 75>;

} // namespace CursedTileParticles
