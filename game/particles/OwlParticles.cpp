/*
 * Starts the glow's particles braking and instantiates their layer template here.
 */
#include "game/particles/OwlParticles.h"

namespace OwlParticles {

void Owlparticle::Init()
{
    StartBraking({80, 73, 1046});
}

} // namespace OwlParticles

template class GFX::TMultiEmitterParticleLayer<OwlParticles::Owlparticle, 75>;
