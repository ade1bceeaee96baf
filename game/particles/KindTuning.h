#pragma once

// How strongly the particles of a kind are emitted, and how hard the falling ones fall: a value the
// layer is given when it is made, so two layers of one kind (a gem's trail and the next gem's) never
// change each other's rate.

#include <cstdint>

#include "engine/particles/MultiEmitterParticleLayer.h"

namespace GameParticles {

struct TKindTuning
{
    float emission = 1.0f;
    float gravity = 1.0f;
};

// A particle kind whose layer tunes it; a particle made on its own keeps the plain values.
class TTunableParticle
{
public:
    void SetTuning(const TKindTuning& tuning) { m_tuning = tuning; }
    const TKindTuning& GetTuning() const { return m_tuning; }

protected:
    TKindTuning m_tuning;
};

// A layer of a tunable kind: every particle it holds has the layer's tuning.
template <class P, int32_t N> class TTunedLayer : public GFX::TMultiEmitterParticleLayer<P, N>
{
public:
    explicit TTunedLayer(const TKindTuning& tuning = {})
    {
        for (P& particle : this->m_particles)
            particle.SetTuning(tuning);
    }

    // Particles per millisecond and emitter, before the blitter's own factor.
    float GetKindEmissionRate() const { return this->m_particles[0].GetEmissionRate(); }
};

} // namespace GameParticles
