/*
 * Checks how particles move after their start, how tuning reaches the emission rates and how whole
 * layers fill. The single-particle tests start a particle from the fixture's fixed emission,
 * advance it with Update or place it in time with SetAge, and compare its velocity with the
 * numbers of its kind. Expected values that hang on random numbers are peeked at before the start
 * that draws them. The tests of filling layers instead add an emitter, put the layer on a blitter
 * and update the layer itself. The last tests cover a zero direction and the speed formula alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/RandomRectParticleEmitter.h"
#include "tests/game/particles/ParticleKindsFixture.h"

namespace {

using namespace GFX;

class ParticleMotionTest : public kindtest::ParticleKindsFixture
{
protected:
    // A standing blitter at (50, 40) holding the layer, after its first frame.
    template <class Layer> std::shared_ptr<Layer> OnBlitter(std::shared_ptr<Layer> layer)
    {
        // Tests that need emitters add them before calling this, so the layer is complete when the
        // blitter runs its first frame. Afterwards they drive the returned layer by calling its
        // Update directly.
        TParticleBlitter* blitter = Blitter(50, 40);
        blitter->AddLayer(layer);
        blitter->AdvanceTo(TMyTime::Now(), false);
        return layer;
    }
};

TEST_F(ParticleMotionTest, BrakingKindsStopAfterTheirScaledTime)
{
    // Smoke and owl glow stop after trunc(1046 × 0.625) = 653 ms, dust after trunc(822 × 0.625) = 513 ms.
    struct Case
    {
        const char* kind;
        GFX::TMyFloatPoint acceleration;
        int32_t stopMs;
    };
    auto smoke = Start<CursedTileParticles::Smoke>();
    auto owl = Start<OwlParticles::Owlparticle>();
    auto dust = Start<BreakingTile::Dust>();
    const Case cases[] = {
        {"Smoke", smoke->GetAcceleration(), 653},
        {"Owlparticle", owl->GetAcceleration(), 653},
        {"Dust", dust->GetAcceleration(), 513},
    };
    TAbstractParticle* particles[] = {smoke.get(), owl.get(), dust.get()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].kind);
        TAbstractParticle& p = *particles[i];
        const TMyFloatPoint v0 = p.GetVelocity();
        EXPECT_NEAR(cases[i].acceleration.x, -v0.x / float(cases[i].stopMs), 1e-6f);
        EXPECT_NEAR(cases[i].acceleration.y, -v0.y / float(cases[i].stopMs), 1e-6f);
        // Each 1 ms step takes off 1 / stopMs of the starting velocity, so stopMs steps bring it
        // to zero but for rounding. These kinds live at least 900 ms, so they are still alive
        // after 653 + 100 ms.
        for (int32_t ms = 0; ms < cases[i].stopMs; ++ms)
            p.Update(1);
        EXPECT_NEAR(p.GetVelocity().x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.GetVelocity().y, 0.0f, 1e-3f);
        // Then it flies back the other way until it expires.
        p.Update(100);
        // A negative product means opposite signs. It can't be zero by a standing start, as the
        // speed is at least 20 for smoke and owl and 0 − 7 + 15 = 8 for dust.
        EXPECT_LT(p.GetVelocity().x * v0.x, 0.0f);
    }
}

TEST_F(ParticleMotionTest, SmokeSpeedStaysWithinItsJitterAtScale0625)
{
    // c = 50, trunc(73 × 0.625) = 45: speeds 20 … 69.
    int32_t lowest = 1000, highest = -1000;
    // Both ends of the range must turn up among the 2000 starts; the fixed random table makes the
    // outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        const auto smoke = Start<CursedTileParticles::Smoke>();
        // The length of the velocity gives the speed back, and rounding removes the float error of
        // splitting it along the direction.
        const auto speed =
            static_cast<int32_t>(std::lround(std::hypot(smoke->GetVelocity().x, smoke->GetVelocity().y)));
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_EQ(lowest, 20);
    EXPECT_EQ(highest, 69);
}

TEST_F(ParticleMotionTest, FallingKindsGainTheirGravity)
{
    struct Case
    {
        const char* kind;
        std::unique_ptr<TAbstractParticle> particle;
        float gravity;
    };
    // The gem kinds draw their gravity right after the speed: the second number of the start.
    const int32_t r2 = Next(2);
    auto gem = Start<GemsParticles::GemParticle>();
    const int32_t r2b = Next(2);
    auto gem2 = Start<GemsParticles::GemParticle2>();
    const int32_t r2c = Next(2);
    // The gravity tuning multiplies the drawn value: 60 … 79 thousandths halved give 0.03 … 0.0395
    // per ms.
    auto gem3 = Start<GemsParticles::GemParticle3>({.gravity = 0.5f});
    Case cases[] = {
        {"GemParticle", std::move(gem), float(r2 % 40 + 120) * 0.001f},
        {"GemParticle2", std::move(gem2), float(r2b % 30 + 90) * 0.001f},
        {"GemParticle3", std::move(gem3), float(r2c % 20 + 60) * 0.5f * 0.001f},
        {"GemFragments", Start<BreakingGem::GemFragments>(), 0.1f},
        {"TileFragments", Start<BreakingTile::TileFragments>(), 0.1f},
        {"Pyramid_Sparkle", Start<MagicTrails::Pyramid_Sparkle>(), 0.007f},
        {"Pyramid_SmallStars", Start<MagicTrails::Pyramid_SmallStars>(), 0.007f},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TMyFloatPoint v0 = c.particle->GetVelocity();
        c.particle->Update(10);
        EXPECT_FLOAT_EQ(c.particle->GetVelocity().x, v0.x);
        // Gravity adds to the vertical velocity per ms, so in 10 ms a gem fragment gains 10 × 0.1
        // = 1.
        EXPECT_NEAR(c.particle->GetVelocity().y, v0.y + 10.0f * c.gravity, 1e-5f);
    }
}

TEST_F(ParticleMotionTest, SteadyKindsKeepTheirVelocity)
{
    std::unique_ptr<TAbstractParticle> particles[] = {Start<MagicTrails::Sparkle>(), Start<MagicTrails::BigStars>(),
                                                      Start<SwipeGlow>()};
    for (auto& p : particles) {
        SCOPED_TRACE(p->GetName());
        const TMyFloatPoint v0 = p->GetVelocity();
        // 500 ms is below the shortest of these lifetimes, Sparkle's 698 ms. The comparison is
        // exact because no acceleration at all may be added.
        p->Update(500);
        EXPECT_EQ(p->GetVelocity(), v0);
    }
}

TEST_F(ParticleMotionTest, VolcanoAshRisesSteadilyAndDriftsRight)
{
    auto ash = Start<Vulkanparticle>();
    // 18.5 × 0.625 = 11.5625 along (3, 4) / 5; the drift 0.00075 × 0.625.
    EXPECT_FLOAT_EQ(ash->GetVelocity().x, 6.9375f);
    EXPECT_FLOAT_EQ(ash->GetVelocity().y, 9.25f);
    EXPECT_FLOAT_EQ(ash->GetDrift(), 0.00046875f);
    ash->Update(1000);
    EXPECT_NEAR(ash->GetVelocity().x, 6.9375f + 0.46875f, 1e-4f);
    EXPECT_FLOAT_EQ(ash->GetVelocity().y, 9.25f);
}

TEST_F(ParticleMotionTest, SmallStarsLoseAFifthOfTheirSpeedScaledOverTheirLife)
{
    auto star = Start<MagicTrails::SmallStars>();
    const float lifetime = float(star->GetLifetime());
    // Speed 12 along (3, 4) / 5.
    EXPECT_FLOAT_EQ(star->GetVelocity().x, 7.2f);
    // The loss is 0.2 × 0.625 = 0.125 of the starting velocity, spread evenly over the drawn
    // lifetime; at the end 7.2 × 0.875 = 6.3 is left.
    EXPECT_FLOAT_EQ(star->GetAcceleration().x, -7.2f * 0.2f * 0.625f / lifetime);
    EXPECT_FLOAT_EQ(star->GetAcceleration().y, -9.6f * 0.2f * 0.625f / lifetime);
    star->Update(int32_t(lifetime));
    EXPECT_NEAR(star->GetVelocity().x, 7.2f * (1.0f - 0.2f * 0.625f), 1e-3f);
}

TEST_F(ParticleMotionTest, StarTrailWobbleGrowsToItsFullValueAtTheEnd)
{
    // Lifetime and speed take the first two numbers, so the wobble gets the third and fourth. Each
    // gives −100 … 99 before the factors.
    const int32_t r2 = Next(3), r3 = Next(4);
    auto star = Start<StarTrail>();
    const TMyFloatPoint wobble(float(r2 % 200 - 100) * 0.000532198f * 0.625f,
                               float(r3 % 200 - 100) * 0.000532198f * 0.625f);
    EXPECT_FLOAT_EQ(star->GetWobble().x, wobble.x);
    EXPECT_FLOAT_EQ(star->GetWobble().y, wobble.y);
    // Speed trunc(2 × 0.625) = 1: (1 mod 1) − 0 + trunc(2 × 0.625) = 1.
    EXPECT_FLOAT_EQ(star->GetVelocity().x, 0.6f);

    const TMyFloatPoint v0 = star->GetVelocity();
    star->SetAge(1);
    star->Update(1);
    const float early = star->GetVelocity().x - v0.x;
    // Put back so that both steps are measured from the same velocity.
    star->SetVelocity(v0);
    star->SetAge(star->GetLifetime());
    star->Update(1);
    const float late = star->GetVelocity().x - v0.x;
    EXPECT_NEAR(late, wobble.x, 1e-6f);
    // The tiny extra keeps the strict comparison true when the drawn wobble is zero and both
    // changes are zero with it.
    EXPECT_LT(std::fabs(early), std::fabs(late) * 0.01f + 1e-12f);
}

TEST_F(ParticleMotionTest, SmoothGlowSpeedsUpOnlyAtFirst)
{
    auto glow = Start<MagicGlueParticles::SmoothGlow>();
    // 0.01 × (3, 4): speed 0.05.
    EXPECT_FLOAT_EQ(glow->GetVelocity().x, 0.03f);
    EXPECT_FLOAT_EQ(glow->GetVelocity().y, 0.04f);
    // Whole-number division: lifetimes of 875 … 1324 ms give a window of 10 … 15 ms.
    const int32_t window = 12 * glow->GetLifetime() / 1000;
    glow->SetAge(window - 1);
    glow->Update(5);
    // The age before the step decides: the 5 ms run past the end of the window yet count in full,
    // 0.05 + 5 × 0.003 = 0.065.
    EXPECT_NEAR(std::hypot(glow->GetVelocity().x, glow->GetVelocity().y), 0.065f, 1e-6f);
    const TMyFloatPoint after = glow->GetVelocity();
    glow->SetAge(window);
    glow->Update(5);
    EXPECT_EQ(glow->GetVelocity(), after);
}

TEST_F(ParticleMotionTest, SmoothGlowTrailBendsByItsRowInTheSecondHalf)
{
    // Find starts whose bend number is 3 and 4 by peeking at the first number of each start.
    struct Case
    {
        int32_t row;
        float kx;
        float ky;
    };
    const Case cases[] = {{0, 0.0002f, 0.0002f},
                          {3, 0.00026f, 0.00006f},
                          {4, 0.00028f, 0.00028f},
                          {5, 0.00028f, 0.00028f},
                          {9, 0.00034f, 0.00034f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        int guard = 0;
        // Skips numbers until the next one has the wanted remainder, so that the start below draws
        // it. The guard ends the search after 1000 skips.
        while (Next(1) % 10 != c.row && guard++ < 1000)
            randomizer.GetNext();
        auto trail = Start<MagicGlueParticles::SmoothGlowTrail>();
        EXPECT_FLOAT_EQ(trail->GetVelocity().x, 0.6f);
        EXPECT_FLOAT_EQ(trail->GetVelocity().y, 0.8f);
        // Each axis has its own factor; in row 3 the two differ, so the path bends instead of only
        // speeding up.
        EXPECT_FLOAT_EQ(trail->GetAcceleration().x, 0.6f * c.kx);
        EXPECT_FLOAT_EQ(trail->GetAcceleration().y, 0.8f * c.ky);
        // The acceleration is set at the start but takes effect only past half of the fixed 2600
        // ms life: at age 1300 it is still ignored, at 1301 it counts.
        trail->SetAge(1300);
        trail->Update(10);
        EXPECT_FLOAT_EQ(trail->GetVelocity().x, 0.6f);
        trail->SetAge(1301);
        trail->Update(10);
        EXPECT_NEAR(trail->GetVelocity().x, 0.6f + 6.0f * c.kx, 1e-7f);
    }
}

TEST_F(ParticleMotionTest, TheLayersFactorScalesItsParticlesRates)
{
    const GameParticles::TKindTuning tenth{.emission = 0.1f};
    const struct
    {
        const char* kind;
        // Both rates are read while the table is built, the tuned one first, so a factor kept per
        // kind instead of per layer would show up in the plain rate.
        float tuned;
        float plain;
        float rate;
    } cases[] = {
        {"GemParticle", GemsParticles::GemParticleLayer(tenth).GetKindEmissionRate(),
         GemsParticles::GemParticleLayer().GetKindEmissionRate(), 0.02f},
        {"GemParticle3", GemsParticles::GemParticle3Layer(tenth).GetKindEmissionRate(),
         GemsParticles::GemParticle3Layer().GetKindEmissionRate(), 0.1f},
        {"Sparkle", MagicTrails::SparkleLayer(tenth).GetKindEmissionRate(),
         MagicTrails::SparkleLayer().GetKindEmissionRate(), 0.05f},
        {"SmallStars", MagicTrails::SmallStarsLayer(tenth).GetKindEmissionRate(),
         MagicTrails::SmallStarsLayer().GetKindEmissionRate(), 0.013f},
        {"BigStars", MagicTrails::BigStarsLayer(tenth).GetKindEmissionRate(),
         MagicTrails::BigStarsLayer().GetKindEmissionRate(), 0.011f},
    };
    // Two layers of one kind made one after the other: each keeps its own rate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_FLOAT_EQ(c.tuned, c.rate * 0.1f);
        EXPECT_FLOAT_EQ(c.plain, c.rate);
    }
    // A particle made on its own has the plain rate.
    EXPECT_FLOAT_EQ(GemsParticles::GemParticle().GetEmissionRate(), 0.02f);
    // The pyramid kinds keep their fixed rates.
    EXPECT_FLOAT_EQ(MagicTrails::Pyramid_Sparkle().GetEmissionRate(), 0.05f);
    EXPECT_FLOAT_EQ(MagicTrails::Pyramid_SmallStars().GetEmissionRate(), 0.013f);
    // A broken tile's fragments and dust emit what their burst's layer is given, each layer its own.
    const BreakingTile::TileFragmentsLayer fragments({.emission = 16.0f});
    const BreakingTile::DustLayer dust({.emission = 9.0f});
    // For these two layers the value is the rate itself, not a factor: 16 gives 16 particles per
    // ms, where an untuned fragment has 100. This layer is made before the first is read, so a
    // shared rate would show there as 4.
    EXPECT_FLOAT_EQ(BreakingTile::TileFragmentsLayer({.emission = 4.0f}).GetKindEmissionRate(), 4.0f);
    EXPECT_FLOAT_EQ(fragments.GetKindEmissionRate(), 16.0f);
    EXPECT_FLOAT_EQ(dust.GetKindEmissionRate(), 9.0f);
}

TEST_F(ParticleMotionTest, PyramidSparkleSharesSparklesFramesAndNameButLivesTwiceAsLong)
{
    auto layer = OnBlitter(std::make_shared<MagicTrails::Pyramid_SparkleLayer>());
    EXPECT_EQ(layer->GetName(), "Sparkle");
    EXPECT_EQ(layer->GetCapacity(), 100);
    // Equal handles mean one shared frame record, so loading Sparkle's frames serves both kinds.
    EXPECT_EQ(MagicTrails::Pyramid_Sparkle().GetFrameHandle(), MagicTrails::Sparkle().GetFrameHandle());
    EXPECT_EQ(MagicTrails::Pyramid_SmallStars().GetFrameHandle(), MagicTrails::SmallStars().GetFrameHandle());
    for (int i = 0; i < 500; ++i) {
        const auto p = Start<MagicTrails::Pyramid_Sparkle>();
        EXPECT_GE(p->GetLifetime(), 1396);
        EXPECT_LE(p->GetLifetime(), 1604);
        EXPECT_EQ(p->GetLifetime() % 2, 0);
    }
}

TEST_F(ParticleMotionTest, GemFragmentsBurstOnceThenWaitForTheFirstToExpire)
{
    auto layer = std::make_shared<BreakingGem::GemFragmentsLayer>();
    layer->AddEmitter(std::make_shared<TRandomRectParticleEmitter>(20, 20));
    OnBlitter(layer);
    // One ms at 100 particles per ms asks for far more than the 15 places, so the layer fills at
    // once; the count of 16 is one more than the live particles.
    layer->Update(1);
    EXPECT_EQ(layer->GetParticleCount(), 16);
    int32_t shortest = 2000;
    for (int32_t i = 0; i < 15; ++i)
        shortest = std::min(shortest, layer->GetParticle(i).GetLifetime());
    ASSERT_GE(shortest, 900);
    // Nothing new while all live; the first expires after its lifetime and starts again the update after.
    layer->Update(shortest - 1);
    EXPECT_EQ(layer->GetParticleCount(), 16);
    // An age below 5 ms marks a new start, since the first burst is by now roughly 900 ms old or
    // more.
    int32_t restarted = 0;
    for (int32_t i = 0; i < 15; ++i)
        restarted += layer->GetParticle(i).GetAge() < 5 ? 1 : 0;
    EXPECT_EQ(restarted, 0);
    // Two ms carry the shortest-lived fragment past its lifetime and the next update starts it
    // anew. Others with nearly the same lifetime may come along, so the count is only bounded from
    // below.
    layer->Update(2);
    layer->Update(1);
    for (int32_t i = 0; i < 15; ++i)
        restarted += layer->GetParticle(i).GetAge() < 5 ? 1 : 0;
    EXPECT_GE(restarted, 1);
}

TEST_F(ParticleMotionTest, VolcanoHoldsAbout109ParticlesAfterTwelveSeconds)
{
    auto layer = std::make_shared<VulkanparticleLayer>();
    layer->AddEmitter(std::make_shared<TLineParticleEmitter>(40, 0.0f, 0.0f));
    OnBlitter(layer);
    layer->Update(12000);
    // 0.0091 particles per ms × 12000 ms = 109.2, of which 109 whole ones have started.
    EXPECT_EQ(layer->GetParticleCount() - 1, 109);
    // The oldest (the first started, top of the stack) has risen highest and drifted furthest right.
    const Vulkanparticle& oldest = layer->GetParticle(289);
    // Places fill from the top index down, so the 109 particles sit at 289 … 181 and the last
    // started is at 289 − 108 = 181.
    const Vulkanparticle& youngest = layer->GetParticle(289 - 108);
    EXPECT_GT(oldest.GetAge(), youngest.GetAge());
    EXPECT_LT(oldest.GetPosition().y, youngest.GetPosition().y);
    // The 50 cancels out. The 40 is the number given to the line emitter and allows for the two
    // particles having started at different points of the line.
    EXPECT_GT(oldest.GetPosition().x - 50, youngest.GetPosition().x - 50 - 40);
}

TEST_F(ParticleMotionTest, OwlGlowFillsItsLayerWithinMilliseconds)
{
    auto layer = std::make_shared<OwlParticles::OwlparticleLayer>();
    layer->AddEmitter(std::make_shared<TCircleParticleEmitter>(10));
    OnBlitter(layer);
    // 36 particles per ms × 3 ms = 108 exceeds the 75 places, while 2 ms would give only 72.
    layer->Update(3);
    EXPECT_EQ(layer->GetParticleCount(), 76);
}

} // namespace

namespace {

// Emits along the zero vector, which no emitter of the game produces but a standing blitter's
// turned direction can round to.
class TDirectionlessLayer : public kindtest::TFixedEmissionLayer
{
public:
    GFX::TParticleEmission EmitPoint() override
    {
        GFX::TParticleEmission emission = TFixedEmissionLayer::EmitPoint();
        emission.direction = GFX::TMyFloatPoint(0.0f, 0.0f);
        return emission;
    }
};

template <class Kind> GFX::TMyFloatPoint StartWithoutDirection()
{
    TDirectionlessLayer layer;
    Kind particle;
    particle.SetLayer(&layer);
    particle.Restart();
    // The update lets a bad acceleration reach the velocity as well, not just a bad starting
    // speed.
    particle.Update(5);
    return particle.GetVelocity();
}

TEST_F(ParticleMotionTest, AZeroDirectionStartsStillInsteadOfDividingByZero)
{
    const GFX::TMyFloatPoint velocities[] = {
        StartWithoutDirection<CursedTileParticles::Smoke>(),
        StartWithoutDirection<BreakingTile::Dust>(),
        StartWithoutDirection<MagicTrails::SmallStars>(),
        StartWithoutDirection<SwipeGlow>(),
        StartWithoutDirection<MagicGlueParticles::SmoothGlow>(),
        StartWithoutDirection<MagicGlueParticles::SmoothGlowTrail>(),
    };
    for (const GFX::TMyFloatPoint& v : velocities) {
        // Not-a-number compares unequal to everything, so these checks also catch the result of 0
        // / 0.
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
    // Ash still drifts with the wind.
    const GFX::TMyFloatPoint ash = StartWithoutDirection<Vulkanparticle>();
    EXPECT_TRUE(std::isfinite(ash.x));
    EXPECT_EQ(ash.y, 0.0f);
}

} // namespace

namespace {

// The random number is an argument, so no fixture or random table is needed. Width and base are
// each scaled and cut to whole numbers, the width to at least 1, and the speed is random mod width
// − width / 2 + base: 100 with width 80 gives 20 − 40 + 73 = 53 at scale 1.
TEST(JitteredSpeedTest, FollowsTheScaleAndNeverTakesAModuloOfZero)
{
    struct Case
    {
        int32_t random;
        int32_t width;
        int32_t base;
        float scale;
        int32_t speed;
    };
    const Case cases[] = {
        // c = 50, trunc(73 × 0.625) = 45.
        {0, 80, 73, 0.625f, 20},
        {49, 80, 73, 0.625f, 69},
        {100, 80, 73, 1.0f, 73 - 40 + 20},
        // c = trunc(2 × 0.625) = 1: no jitter at 640 × 480.
        {12345, 2, 20, 0.625f, 12},
        // Below any scale the game uses the width would vanish; it stays 1.
        {7, 2, 20, 0.25f, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameParticles::JitteredSpeed(c.random, c.width, c.base, c.scale), c.speed) << c.random;
}

} // namespace
