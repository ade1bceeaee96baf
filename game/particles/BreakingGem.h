#pragma once

// A gem smashed to shards.

#include <string>

#include "engine/particles/MultiEmitterParticleLayer.h"
#include "game/particles/FallingFragment.h"

namespace BreakingGem {

inline constexpr char GemFragments_HANDLE[] = "brokengem01,brokengem02,brokengem03,brokengem04";

class GemFragments : public GameParticles::TFallingFragment<GemFragments_HANDLE>
{
public:
    // A burst: the whole layer starts in the first millisecond.
    float GetEmissionRate() const override { return 100.0f; }
    std::string GetName() const override { return "Gemfrag"; }
};

using GemFragmentsLayer = GFX::TMultiEmitterParticleLayer<GemFragments, 15>;

} // namespace BreakingGem
