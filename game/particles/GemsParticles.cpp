#include "game/particles/GemsParticles.h"

// The layers the effects use, compiled once here.
template class GFX::TMultiEmitterParticleLayer<GemsParticles::GemParticle, 80>;
template class GFX::TMultiEmitterParticleLayer<GemsParticles::GemParticle2, 200>;
template class GFX::TMultiEmitterParticleLayer<GemsParticles::GemParticle3, 400>;
