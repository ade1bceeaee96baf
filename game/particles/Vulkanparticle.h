#pragma once

// Ash and embers rising from the volcano of the jungle backdrop, drifting to the right with the
// wind. The backdrop prewarms its blitter, so the plume stands at full height when first shown.

#include <cstdint>
#include <string>

#include "engine/particles/DIBParticle.h"
#include "engine/particles/MultiEmitterParticleLayer.h"

inline constexpr char VulkanParticles_HANDLE[] = "vulkan-partikel";

class Vulkanparticle : public GFX::TDIBParticle<VulkanParticles_HANDLE>
{
public:
    void Init() override;
    int32_t GetLifetimeMs() override { return 12000; }
    void Update(int32_t ms) override { m_velocity.x += m_drift * static_cast<float>(ms); }
    float GetEmissionRate() const override { return 0.0091f; }
    std::string GetName() const override { return "Vulcanparticle"; }
    float GetDrift() const { return m_drift; }

private:
    // Added to vx every millisecond.
    float m_drift = 0.0f;
};

using VulkanparticleLayer = GFX::TMultiEmitterParticleLayer<Vulkanparticle, 290>;
