/*
 * Checks what a freshly started particle of each listed kind holds and what a freshly made layer
 * reports. In the first test a table row carries a starter function and the expected numbers; the
 * loop peeks at the coming random numbers, works out lifetime, speed and variant from them, and
 * only then starts the particle, which must use up exactly the stated count. Peeks and start share
 * the fixture's random table, so their order matters. The second test builds one layer per row and
 * reads its name, capacity and particle count without putting it on a blitter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/game/particles/ParticleKindsFixture.h"

namespace {

using namespace GFX;

using ParticleKindsTest = kindtest::ParticleKindsFixture;

using TStarter = std::function<std::unique_ptr<TAbstractParticle>(TAbstractParticleLayer&)>;

// Wraps a kind in a function so that one table can hold kinds of different types. Nothing starts
// until the loop calls it, so building the table draws no random numbers.
template <class Kind> TStarter Starter()
{
    return [](TAbstractParticleLayer& layer) -> std::unique_ptr<TAbstractParticle> {
        auto particle = std::make_unique<Kind>();
        // The layer must be set before the restart, because the start takes its position and
        // direction from the layer's EmitPoint.
        particle->SetLayer(&layer);
        particle->Restart();
        return particle;
    };
}

// What a kind starts with at scale 0.625, from the emission at (10, 20) along (3, 4).
struct StartCase
{
    const char* kind;
    TStarter start;
    const char* name;
    // Lifetime: multiplier × (first random mod lifeMod) + lifeBase; lifeMod 0 for a fixed lifetime.
    int32_t lifeMod;
    // Applies to the random part only, the base being doubled already: Pyramid_Sparkle lives 2 ×
    // (0 … 104) + 1396, which is 1396 … 1604 ms.
    int32_t lifeMultiplier;
    int32_t lifeBase;
    // Jittered speed at this scale: (random mod c) − c / 2 + base; c 0 when the kind has none.
    int32_t c;
    // Already scaled and cut to a whole number: 73 × 0.625 = 45.625 gives the 45 of Smoke, whose
    // speeds thus run from 0 − 25 + 45 = 20 to 49 − 25 + 45 = 69.
    int32_t base;
    // Random numbers one start draws in all, the animation variant last.
    int32_t draws;
    // Particles per ms of one emitter with every factor at 1.
    float rate;
};

TEST_F(ParticleKindsTest, EveryKindStartsAsItsTableSaysAtScale0625)
{
    const StartCase cases[] = {
        {"Smoke", Starter<CursedTileParticles::Smoke>(), "CursedSmoke", 200, 1, 900, 50, 45, 3, 100.0f},
        {"GemParticle", Starter<GemsParticles::GemParticle>(), "GemParticle", 0, 0, 5000, 36, 54, 3, 0.02f},
        {"GemParticle2", Starter<GemsParticles::GemParticle2>(), "GemParticle2", 0, 0, 5000, 36, 54, 3, 0.05f},
        {"GemParticle3", Starter<GemsParticles::GemParticle3>(), "GemParticle3", 0, 0, 5000, 36, 54, 3, 0.1f},
        {"Vulkanparticle", Starter<Vulkanparticle>(), "Vulcanparticle", 0, 0, 12000, 0, 0, 1, 0.0091f},
        {"Sparkle", Starter<MagicTrails::Sparkle>(), "Sparkle", 105, 1, 698, 1, 12, 3, 0.05f},
        {"SmallStars", Starter<MagicTrails::SmallStars>(), "Smallstars", 192, 1, 1279, 1, 12, 3, 0.013f},
        {"BigStars", Starter<MagicTrails::BigStars>(), "BigStars", 126, 1, 837, 1, 12, 3, 0.011f},
        {"Pyramid_Sparkle", Starter<MagicTrails::Pyramid_Sparkle>(), "Sparkle", 105, 2, 1396, 1, 12, 3, 0.05f},
        {"Pyramid_SmallStars", Starter<MagicTrails::Pyramid_SmallStars>(), "Smallstars", 192, 2, 2558, 1, 12, 3,
         0.013f},
        {"SmoothGlow", Starter<MagicGlueParticles::SmoothGlow>(), "SmoothGlow", 450, 1, 875, 0, 0, 2, 0.0169f},
        {"SmoothGlowTrail", Starter<MagicGlueParticles::SmoothGlowTrail>(), "SmoothGlowTrail", 0, 0, 2600, 0, 0, 2,
         0.04f},
        {"Owlparticle", Starter<OwlParticles::Owlparticle>(), "Owlparticle", 200, 1, 900, 50, 45, 3, 36.0f},
        {"GemFragments", Starter<BreakingGem::GemFragments>(), "Gemfrag", 200, 1, 900, 36, 54, 3, 100.0f},
        {"TileFragments", Starter<BreakingTile::TileFragments>(), "Tilefrag", 200, 1, 900, 36, 54, 3, 100.0f},
        {"Dust", Starter<BreakingTile::Dust>(), "TileSmoke", 200, 1, 900, 15, 15, 3, 100.0f},
        {"SwipeGlow", Starter<SwipeGlow>(), "SwipeGlow", 250, 1, 875, 71, 33, 3, 1.0f},
        {"StarTrail", Starter<StarTrail>(), "StarTrail", 250, 1, 2835, 1, 1, 5, 0.0272f},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t firstIndex = randomizer.GetIndex();
        // Position of the next number to peek at. It moves on only if the kind draws a lifetime,
        // so the speed is the second number for Smoke but the first for GemParticle.
        int32_t ahead = 1;
        const int32_t lifetime =
            c.lifeMod == 0 ? c.lifeBase : c.lifeMultiplier * (Next(ahead++) % c.lifeMod) + c.lifeBase;
        // c is 0 for kinds without a jittered speed and must not reach the modulo; the velocity
        // check below skips those kinds too.
        const int32_t speed = c.c == 0 ? 0 : Next(ahead) % c.c - c.c / 2 + c.base;
        // Peeked before the start, since afterwards Next would count from the moved index.
        const int32_t variantRandom = Next(c.draws);
        const std::unique_ptr<TAbstractParticle> particle = c.start(fixedLayer);

        EXPECT_EQ(particle->GetName(), c.name);
        EXPECT_FLOAT_EQ(particle->GetEmissionRate(), c.rate);
        EXPECT_EQ(particle->GetLifetime(), lifetime);
        EXPECT_EQ(particle->GetAge(), 0);
        EXPECT_EQ(particle->GetState(), TParticleState::Alive);
        EXPECT_EQ(particle->GetRawPosition(), TMyPoint(10000, 20000));
        if (c.c != 0) {
            // The direction (3, 4) has length 5, so the speed splits into 3 / 5 and 4 / 5 of
            // itself. A negative speed, possible for SwipeGlow at 0 − 35 + 33 = −2, just reverses
            // both parts.
            EXPECT_NEAR(particle->GetVelocity().x, 0.6f * float(speed), 1e-4f);
            EXPECT_NEAR(particle->GetVelocity().y, 0.8f * float(speed), 1e-4f);
        }
        const auto animations = static_cast<int32_t>(particle->GetFrameHandle()->GetAnimations().size());
        EXPECT_EQ(particle->GetVariant(), variantRandom % animations);
        // The index can wrap round at the end of the table. Adding the size keeps the difference
        // from going negative: from size − 1 to 2 it gives 3 draws.
        EXPECT_EQ((randomizer.GetIndex() - firstIndex + randomizer.GetSize()) % randomizer.GetSize(), c.draws);
    }
}

} // namespace

namespace {

struct LayerCase
{
    const char* layer;
    std::shared_ptr<GFX::TAbstractParticleLayer> instance;
    const char* name;
    int32_t capacity;
};

TEST_F(ParticleKindsTest, EveryLayerOfTheGameHasItsKindsNameAndCapacity)
{
    const LayerCase cases[] = {
        {"SmokeLayer", std::make_shared<CursedTileParticles::SmokeLayer>(), "CursedSmoke", 400},
        {"SingleSmokeLayer", std::make_shared<CursedTileParticles::SingleSmokeLayer>(), "CursedSmoke", 1},
        {"SmokeCircleLayer", std::make_shared<CursedTileParticles::SmokeCircleLayer>(), "CursedSmoke", 75},
        {"GemParticleLayer", std::make_shared<GemsParticles::GemParticleLayer>(), "GemParticle", 80},
        {"GemParticle2Layer", std::make_shared<GemsParticles::GemParticle2Layer>(), "GemParticle2", 200},
        {"GemParticle3Layer", std::make_shared<GemsParticles::GemParticle3Layer>(), "GemParticle3", 400},
        {"VulkanparticleLayer", std::make_shared<VulkanparticleLayer>(), "Vulcanparticle", 290},
        {"SparkleLayer", std::make_shared<MagicTrails::SparkleLayer>(), "Sparkle", 150},
        {"SmallStarsLayer", std::make_shared<MagicTrails::SmallStarsLayer>(), "Smallstars", 75},
        {"BigStarsLayer", std::make_shared<MagicTrails::BigStarsLayer>(), "BigStars", 40},
        {"Pyramid_SparkleLayer", std::make_shared<MagicTrails::Pyramid_SparkleLayer>(), "Sparkle", 100},
        {"Pyramid_SmallStarsLayer", std::make_shared<MagicTrails::Pyramid_SmallStarsLayer>(), "Smallstars", 50},
        {"SmoothGlowLayer", std::make_shared<MagicGlueParticles::SmoothGlowLayer>(), "SmoothGlow", 200},
        {"SmoothGlowTrailLayer", std::make_shared<MagicGlueParticles::SmoothGlowTrailLayer>(), "SmoothGlowTrail", 500},
        {"OwlparticleLayer", std::make_shared<OwlParticles::OwlparticleLayer>(), "Owlparticle", 75},
        {"GemFragmentsLayer", std::make_shared<BreakingGem::GemFragmentsLayer>(), "Gemfrag", 15},
        {"TileFragmentsLayer", std::make_shared<BreakingTile::TileFragmentsLayer>(), "Tilefrag", 15},
        {"DustLayer", std::make_shared<BreakingTile::DustLayer>(), "TileSmoke", 40},
        {"SwipeGlowLayer", std::make_shared<SwipeGlowLayer>(), "SwipeGlow", 600},
        {"StarTrailLayer", std::make_shared<StarTrailLayer>(), "StarTrail", 100},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(c.instance->GetName(), c.name);
        EXPECT_EQ(c.instance->GetCapacity(), c.capacity);
        // The count is 1 before anything was emitted, so it runs one ahead of the live particles.
        EXPECT_EQ(c.instance->GetParticleCount(), 1);
    }
}

} // namespace
