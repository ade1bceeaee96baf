#include "game/particles/BreakingGem.h"

// The layers the effects use, compiled once here.
template class GFX::TMultiEmitterParticleLayer<BreakingGem::GemFragments, 15>;
