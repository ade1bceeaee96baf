#include <gtest/gtest.h>

#include "engine/particles/DIBParticleFrames.h"
#include "tests/engine/particles/ParticleTestHelpers.h"

namespace {

using namespace GFX;
using particletest::g_kind;
using particletest::TLoneParticle;

TEST(ParticleTest, AdvanceAgesMovesAndExpires)
{
    struct Case
    {
        int32_t age, lifetime, ms;
        TMyFloatPoint velocity, acceleration;
        TMyPoint start;
        TParticleState state;
        TMyPoint raw;    // thousandths afterwards
        TMyPoint pixels; // what Advance returns
    };
    const Case cases[] = {
        {0, 1000, 10, {1.5f, -0.25f}, {}, {0, 0}, TParticleState::Alive, {15, -2}, {0, 0}},
        // The velocity after the update moves the particle.
        {0, 1000, 10, {0.0f, 0.0f}, {0.1f, 0.0f}, {0, 0}, TParticleState::Alive, {10, 0}, {0, 0}},
        // Age equal to the lifetime is still alive.
        {990, 1000, 10, {100.0f, 0.0f}, {}, {5000, 0}, TParticleState::Alive, {6000, 0}, {6, 0}},
        // Past it the particle expires where it is.
        {995, 1000, 10, {100.0f, 0.0f}, {}, {5000, 0}, TParticleState::Expired, {5000, 0}, {5, 0}},
        // Pixels are truncated toward zero.
        {0, 1000, 0, {}, {}, {-1500, 2999}, TParticleState::Alive, {-1500, 2999}, {-1, 2}},
    };
    for (const Case& c : cases) {
        g_kind = particletest::TTestKindSettings();
        g_kind.acceleration = c.acceleration;
        TLoneParticle particle;
        particle.SetState(TParticleState::Alive);
        particle.SetAge(c.age);
        particle.SetLifetime(c.lifetime);
        particle.SetVelocity(c.velocity);
        particle.SetRawPosition(c.start);
        const TMyPoint returned = particle.Advance(c.ms);
        EXPECT_EQ(particle.GetState(), c.state) << c.age;
        EXPECT_EQ(particle.GetRawPosition(), c.raw) << c.age;
        EXPECT_EQ(returned, c.pixels) << c.age;
        EXPECT_EQ(particle.GetAge(), c.age + c.ms);
    }
}

TEST(ParticleTest, ConstructedParticleIsFreeAtTheOrigin)
{
    TLoneParticle particle;
    EXPECT_EQ(particle.GetState(), TParticleState::Free);
    EXPECT_EQ(particle.GetRawPosition(), TMyPoint(0, 0));
    EXPECT_EQ(particle.GetVelocity(), TMyFloatPoint(0.0f, 0.0f));
}

TEST(ParticleTest, FrameMatchesTheAge)
{
    struct Case
    {
        int32_t age, lifetime, frames, expected;
    };
    const Case cases[] = {
        {0, 1000, 8, 0},
        {124, 1000, 8, 0},
        {125, 1000, 8, 1},
        {874, 1000, 8, 6},
        {875, 1000, 8, 7},
        {1000, 1000, 8, 7},
        {10, 1000, 1, 0},
        // A lifetime of 0 shows the last frame instead of dividing by zero.
        {500, 0, 8, 7},
        {0, 0, 3, 2},
        // No frames at all: nothing to index.
        {0, 1000, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDIBParticleFrames::FrameIndex(c.age, c.lifetime, c.frames), c.expected)
            << c.age << "/" << c.lifetime << " of " << c.frames;
}

// A kind whose frames are never loaded.
constexpr char kNeverLoaded[] = "never-loaded";
class TUnloadedParticle : public TDIBParticle<kNeverLoaded>
{
public:
    void Init() override {}
    int32_t GetLifetimeMs() override { return 0; }
    void Update(int32_t) override {}
    float GetEmissionRate() const override { return 1.0f; }
    std::string GetName() const override { return "Unloaded"; }
};

TEST(ParticleTest, RestartBeforeFramesAreLoadedPicksNoAnimation)
{
    TRandomizer randomizer(3);
    TUnloadedParticle particle;
    particle.Restart();
    EXPECT_EQ(particle.GetState(), TParticleState::Alive);
    EXPECT_EQ(particle.GetVariant(), 0);
    // Nothing to draw, and a lifetime of 0: no frame is computed, nothing is touched.
    TUnloadedParticle::Draw(particle, nullptr);
    EXPECT_TRUE(TUnloadedParticle::Frames().GetAnimations().empty());
}

} // namespace
