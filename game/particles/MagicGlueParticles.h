#pragma once

// The glow of a smashed gem: soft glows that speed up for the first moments of their life, and a
// long trail whose particles bend away in their second half. Both follow the blitter's movement.

#include <cstdint>
#include <string>

#include "engine/particles/DIBParticle.h"
#include "engine/particles/SimpleParticleLayer.h"

namespace MagicGlueParticles {

inline constexpr char SmoothGlow_RHANDLE[] = "particle-smoothglow-glow-animation";
inline constexpr char SmoothGlowTrail_RHANDLE[] = "smoothglow_trail_anim";

class SmoothGlow : public GFX::TDIBParticle<SmoothGlow_RHANDLE>
{
public:
    void Init() override;
    // 875 … 1324 ms.
    int32_t GetLifetimeMs() override;
    // Speeds up by 0.003 per ms for the first 1.2 % of its life.
    void Update(int32_t ms) override;
    float GetEmissionRate() const override { return 0.0169f; }
    std::string GetName() const override { return "SmoothGlow"; }
};

class SmoothGlowTrail : public GFX::TDIBParticle<SmoothGlowTrail_RHANDLE>
{
public:
    void Init() override;
    int32_t GetLifetimeMs() override { return 2600; }
    // Bends away only in the second half of its life.
    void Update(int32_t ms) override;
    float GetEmissionRate() const override { return 0.04f; }
    std::string GetName() const override { return "SmoothGlowTrail"; }
    const GFX::TMyFloatPoint& GetAcceleration() const { return m_acceleration; }

    // The acceleration, per axis a factor of the start velocity, picked by a random number mod 10.
    // Row 3 bends mostly sideways, on purpose: a few particles peel off flat.
    struct TBend
    {
        float kx;
        float ky;
    };
    static const TBend kBends[10];

private:
    GFX::TMyFloatPoint m_acceleration;
};

using SmoothGlowLayer = GFX::TSimpleParticleLayer<SmoothGlow, 200>;
using SmoothGlowTrailLayer = GFX::TSimpleParticleLayer<SmoothGlowTrail, 500>;

} // namespace MagicGlueParticles
