/*
 * Starts the smoke at speeds of 33 to 112 at scale 1; only particles living beyond 1046 ms turn
 * back.
 */
#include "game/particles/CursedTileParticles.h"

namespace CursedTileParticles {

void Smoke::Init()
{
    StartBraking({80, 73, 1046});
}

} // namespace CursedTileParticles

template class GFX::TSimpleParticleLayer<CursedTileParticles::Smoke, 400>;
template class GFX::TSimpleParticleLayer<CursedTileParticles::Smoke, 1>;
template class GFX::TMultiEmitterParticleLayer<CursedTileParticles::Smoke, 75>;
