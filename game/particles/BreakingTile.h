#pragma once

// A tile shattering: stone fragments thrown up and a ring of dust from a grid over the tile. The
// tile-breaking effect sets both rates before each use, from the size of the tile.

#include <string>

#include "engine/particles/MultiEmitterParticleLayer.h"
#include "game/particles/DecelerationKinds.h"
#include "game/particles/FallingFragment.h"

namespace BreakingTile {

inline constexpr char TileFragments_HANDLE[] =
    "zerspringendeplatte01,zerspringendeplatte02,zerspringendeplatte03,zerspringendeplatte04,zerspringendeplatte05";
inline constexpr char HeavySmoke_HANDLE[] = "heavy-smoke1,heavy-smoke2,heavy-smoke3";

class TileFragments : public GameParticles::TFallingFragment<TileFragments_HANDLE>
{
public:
    float GetEmissionRate() const override { return EmissionRate; }
    std::string GetName() const override { return "Tilefrag"; }

    // Particles per millisecond of one emitter, for every layer of this kind.
    static inline float EmissionRate = 100.0f;
};

class Dust : public GameParticles::TBrakingParticle<HeavySmoke_HANDLE>
{
public:
    void Init() override;
    int32_t GetLifetimeMs() override { return BurstLifetime(); }
    void Update(int32_t ms) override { Brake(ms); }
    float GetEmissionRate() const override { return EmissionRate; }
    std::string GetName() const override { return "TileSmoke"; }

    // Particles per millisecond of one emitter, for every layer of this kind.
    static inline float EmissionRate = 100.0f;
};

using TileFragmentsLayer = GFX::TMultiEmitterParticleLayer<TileFragments, 15>;
using DustLayer = GFX::TMultiEmitterParticleLayer<Dust, 40>;

} // namespace BreakingTile
