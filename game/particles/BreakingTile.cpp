/*
 * Starts the dust at speeds of 13 to 37 at scale 1, braked to zero after 822 ms.
 */
#include "game/particles/BreakingTile.h"

namespace BreakingTile {

void Dust::Init()
{
    StartBraking({25, 25, 822});
}

} // namespace BreakingTile

template class GFX::TMultiEmitterParticleLayer<BreakingTile::TileFragments, 15>;
template class GFX::TMultiEmitterParticleLayer<BreakingTile::Dust, 40>;
