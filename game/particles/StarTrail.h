#pragma once

// The trail of stars behind the cursor on the temple selection screen: slow stars that wobble
// more and more toward the end of their life.

#include <cstdint>
#include <string>

#include "engine/particles/DIBParticle.h"
#include "engine/particles/SimpleParticleLayer.h"

inline constexpr char StarTrail_RHANDLE[] = "startrail";

class StarTrail : public GFX::TDIBParticle<StarTrail_RHANDLE>
{
public:
    void Init() override;
    // 2835 … 3084 ms.
    int32_t GetLifetimeMs() override;
    // The wobble's share grows from 0 at the start to all of it at the end: sin(age / lifetime × π/2).
    void Update(int32_t ms) override;
    float GetEmissionRate() const override { return 0.0272f; }
    std::string GetName() const override { return "StarTrail"; }
    const GFX::TMyFloatPoint& GetWobble() const { return m_wobble; }

private:
    // Full acceleration in thousandths of a pixel per ms².
    GFX::TMyFloatPoint m_wobble;
};

using StarTrailLayer = GFX::TSimpleParticleLayer<StarTrail, 100>;
