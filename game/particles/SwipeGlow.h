#pragma once

// The glow that sweeps over a button or a counter: a dense band of short-lived glints, two of gold
// to one of turquoise.

#include <cstdint>
#include <string>

#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"

inline constexpr char SwipeGlow_RHANDLE[] = "swipe-glow,swipe-glow,swipe-glow-turquoise";

class SwipeGlow : public GFX::TDIBParticle<SwipeGlow_RHANDLE>
{
public:
    void Init() override;
    // 875 … 1124 ms.
    int32_t GetLifetimeMs() override { return GFX::NextParticleRandom() % 250 + 875; }
    void Update(int32_t /*ms*/) override {}
    float GetEmissionRate() const override { return 1.0f; }
    std::string GetName() const override { return "SwipeGlow"; }
};

using SwipeGlowLayer = GFX::TMultiEmitterParticleLayer<SwipeGlow, 600>;
