#pragma once

// The game's particle kinds at 640 × 480 (scale 0.625) with the fixed random table of seed 7: every
// frame list of every kind is a four-frame animation of small additive images, and a fake layer
// hands out one fixed emission without drawing random numbers, so a start draws exactly the numbers
// of its kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "engine/particles/AbstractParticleLayer.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "game/particles/BreakingGem.h"
#include "game/particles/BreakingTile.h"
#include "game/particles/CursedTileParticles.h"
#include "game/particles/GemsParticles.h"
#include "game/particles/MagicGlueParticles.h"
#include "game/particles/MagicTrails.h"
#include "game/particles/OwlParticles.h"
#include "game/particles/StarTrail.h"
#include "game/particles/SwipeGlow.h"
#include "game/particles/Vulkanparticle.h"
#include "tests/engine/particles/ParticleTestHelpers.h"

namespace kindtest {

class TScaledSurfaceFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    explicit TScaledSurfaceFactory(float scale)
    {
        SetScreenMode(static_cast<int32_t>(1024 * scale), static_cast<int32_t>(768 * scale), scale);
    }
};

// Emits every particle at (10, 20) pixels flying along (3, 4), a direction of length 5.
class TFixedEmissionLayer : public GFX::TAbstractParticleLayer
{
public:
    void LoadFrames(GFX::TBlitSurface& /*surface*/) override {}
    GFX::TMyRect Update(int32_t /*ms*/) override { return {}; }
    void Draw(uint8_t* /*target*/, const GFX::TMyPoint& /*origin*/, GFX::TDirtyTileMap* /*dirty*/) override {}
    int32_t GetParticleCount() const override { return 1; }
    int32_t GetCapacity() const override { return 1; }
    std::string GetName() const override { return "fixed"; }
    GFX::TParticleEmission EmitPoint() override
    {
        GFX::TParticleEmission emission;
        emission.position = GFX::TMyPoint(10000, 20000);
        emission.direction = GFX::TMyFloatPoint(3.0f, 4.0f);
        return emission;
    }
};

// The frame record of every frame list of the game's kinds.
inline std::vector<GFX::TDIBParticleFrames*> AllFrames()
{
    return {&CursedTileParticles::Smoke::Frames(),
            &GemsParticles::GemParticle::Frames(),
            &GemsParticles::GemParticle2::Frames(),
            &GemsParticles::GemParticle3::Frames(),
            &Vulkanparticle::Frames(),
            &MagicTrails::Sparkle::Frames(),
            &MagicTrails::SmallStars::Frames(),
            &MagicTrails::BigStars::Frames(),
            &MagicGlueParticles::SmoothGlow::Frames(),
            &MagicGlueParticles::SmoothGlowTrail::Frames(),
            &OwlParticles::Owlparticle::Frames(),
            &BreakingGem::GemFragments::Frames(),
            &BreakingTile::TileFragments::Frames(),
            &BreakingTile::Dust::Frames(),
            &SwipeGlow::Frames(),
            &StarTrail::Frames()};
}

class ParticleKindsFixture : public particletest::ParticleFixture
{
protected:
    static constexpr float kScale = 0.625f;

    void SetUp() override
    {
        ParticleFixture::SetUp();
        for (GFX::TDIBParticleFrames* frames : AllFrames()) {
            std::vector<std::string> names;
            SplitString(frames->GetFrameList(), ',', names);
            for (const std::string& name : names) {
                if (manager.HasResource(name))
                    continue;
                manager.InsertResource(name, std::make_unique<particletest::TFrameAnimation>(4), false);
                for (int32_t i = 0; i < 4; ++i)
                    AddImage(name + "#" + std::to_string(i), 6, 4, 0xFF302010);
            }
        }
        // The frame records outlive every fixture; each test loads them from its own resources.
        for (GFX::TDIBParticleFrames* frames : AllFrames())
            frames->Load(*surface);
    }

    // A kind's particle started from the fixed emission.
    template <class Kind> std::unique_ptr<Kind> Start()
    {
        auto particle = std::make_unique<Kind>();
        particle->SetLayer(&fixedLayer);
        particle->Restart();
        return particle;
    }
    // A tunable kind's particle with the tuning its layer would give it.
    template <class Kind> std::unique_ptr<Kind> Start(const GameParticles::TKindTuning& tuning)
    {
        auto particle = std::make_unique<Kind>();
        particle->SetTuning(tuning);
        particle->SetLayer(&fixedLayer);
        particle->Restart();
        return particle;
    }

    // The number the random table gives `ahead` draws from now (1: the next one).
    int32_t Next(int32_t ahead) const { return PeekRandom(ahead); }

    TScaledSurfaceFactory factory{kScale};
    TFixedEmissionLayer fixedLayer;
};

} // namespace kindtest
