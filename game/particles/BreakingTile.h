#pragma once

// A tile shattering: stone fragments thrown up and a ring of dust from a grid over the tile. The
// tile-breaking effect sets both rates before each use, from the size of the tile.

#include <string>

#include "engine/particles/MultiEmitterParticleLayer.h"
#include "game/particles/DecelerationKinds.h"
#include "game/particles/FallingFragment.h"
#include "game/particles/KindTuning.h"

namespace BreakingTile {

inline constexpr char TileFragments_HANDLE[] =
    "zerspringendeplatte01,zerspringendeplatte02,zerspringendeplatte03,zerspringendeplatte04,zerspringendeplatte05";
inline constexpr char HeavySmoke_HANDLE[] = "heavy-smoke1,heavy-smoke2,heavy-smoke3";

// A burst's layer is always given its rate; a particle made on its own emits this many a millisecond.
constexpr float kPlainBurstRate = 100.0f;

class TileFragments : public GameParticles::TFallingFragment<TileFragments_HANDLE>,
                      public GameParticles::TTunableParticle
{
public:
    TileFragments() { m_tuning.emission = kPlainBurstRate; }
    // Particles per millisecond of one emitter: the layer's tuning (the burst's size sets it).
    float GetEmissionRate() const override { return m_tuning.emission; }
    std::string GetName() const override { return "Tilefrag"; }
};

class Dust : public GameParticles::TBrakingParticle<HeavySmoke_HANDLE>, public GameParticles::TTunableParticle
{
public:
    Dust() { m_tuning.emission = kPlainBurstRate; }
    void Init() override;
    int32_t GetLifetimeMs() override { return BurstLifetime(); }
    void Update(int32_t ms) override { Brake(ms); }
    // Particles per millisecond of one emitter: the layer's tuning (the burst's size sets it).
    float GetEmissionRate() const override { return m_tuning.emission; }
    std::string GetName() const override { return "TileSmoke"; }
};

using TileFragmentsLayer = GameParticles::TTunedLayer<TileFragments, 15>;
using DustLayer = GameParticles::TTunedLayer<Dust, 40>;

} // namespace BreakingTile
