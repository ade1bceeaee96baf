#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/TIFUser.h"
#include "engine/render/BlitManager.h"
#include "tests/engine/particles/ParticleTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using particletest::g_kind;
using particletest::kCapacity;
using particletest::TTestLayer;

class ParticleBlitterTest : public particletest::ParticleFixture
{
protected:
    std::shared_ptr<TTestLayer> LayerOn(TParticleBlitter* blitter)
    {
        auto layer = std::make_shared<TTestLayer>();
        blitter->AddLayer(layer);
        return layer;
    }
};

TEST_F(ParticleBlitterTest, StartsWithItsDefaults)
{
    TParticleBlitter* blitter = Blitter(10, 10);
    EXPECT_EQ(blitter->GetDirection(), 0);
    EXPECT_EQ(blitter->GetSpread(), 360);
    EXPECT_FALSE(blitter->IsDisposedWhenEmpty());
    EXPECT_FLOAT_EQ(blitter->GetSpeedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(blitter->GetEmissionRateFactor(), 1.0f);
    EXPECT_EQ(blitter->GetLastUpdateTime(), TMyTime::Now());
    EXPECT_EQ(blitter->GetTargetSurface(), surface.get());
    EXPECT_TRUE(blitter->IsTransparent());
    EXPECT_STREQ(blitter->GetClassName(), "TParticleBlitter");
}

TEST_F(ParticleBlitterTest, EmitsAwayFromItsMovement)
{
    struct Case
    {
        int32_t direction;
        TMyPoint move;
        float speed;
        TMyPoint expected;
    };
    const Case cases[] = {
        {0, {0, 0}, 1.0f, {0, -999}},   // standing: (0, 1) scaled to 1000, turned by 180
        {90, {0, 0}, 1.0f, {1000, 0}},  // turned by 270
        {0, {30, 0}, 1.0f, {-999, 0}},  // moving right: flies left
        {0, {0, 40}, 0.005f, {0, -39}}, // a speed factor of 10 or less keeps the movement's length
        {0, {0, -40}, 2.0f, {0, 2000}}, // moving up at double speed
    };
    for (const Case& c : cases) {
        TParticleBlitter* blitter = Blitter(50, 50);
        blitter->SetSpread(0);
        blitter->SetDirection(c.direction);
        blitter->SetSpeedAnimation(c.speed, c.speed, c.speed, nullptr);
        blitter->AdvanceTo(TMyTime::Now(), false);
        blitter->AddMotor(blittertest::StandAt(50 + c.move.x, 50 + c.move.y));
        blitter->AdvanceTo(Ms(1001), false);
        const int32_t index = randomizer.GetIndex();
        EXPECT_EQ(blitter->GetEmitDirection(), c.expected) << c.direction << " " << c.move.x << "," << c.move.y;
        EXPECT_EQ(randomizer.GetIndex(), index);
        blitter->MarkObsolete();
    }
}

TEST_F(ParticleBlitterTest, SpreadTurnsByARandomAngle)
{
    TParticleBlitter* blitter = Blitter(50, 50);
    blitter->SetSpread(90);
    blitter->AdvanceTo(TMyTime::Now(), false);
    const int32_t r = PeekRandom();
    const TMyPoint direction = blitter->GetEmitDirection();
    EXPECT_EQ(direction, RotatePoint(TMyPoint(0, 1000), static_cast<float>(r % 90 - 45 + 180)));
}

TEST_F(ParticleBlitterTest, ElapsedTimeCountsFromTheLastUpdate)
{
    struct Case
    {
        int32_t lastUpdateOffset; // relative to the frame clock before the frame
        int32_t step;
        int32_t expectedStarts;
    };
    const Case cases[] = {
        {0, 20, 1},    // 20 ms at a sixteenth a millisecond
        {-100, 20, 7}, // held back: 120 ms
        {500, 20, 0},  // a last update ahead of the frame: no step back, no particle
    };
    for (const Case& c : cases) {
        g_kind = particletest::TTestKindSettings();
        g_kind.rate = 0.0625f;
        TParticleBlitter* blitter = Blitter(50, 50);
        auto layer = LayerOn(blitter);
        blitter->SetLastUpdateTime(TMyTime::PlusMilliseconds(TMyTime::Now(), c.lastUpdateOffset));
        Frame(c.step);
        EXPECT_EQ(g_kind.inits, c.expectedStarts) << c.lastUpdateOffset;
        EXPECT_EQ(blitter->GetLastUpdateTime(), TMyTime::Now());
        blitter->MarkObsolete();
    }
}

TEST_F(ParticleBlitterTest, NoParticleMovesBackInTime)
{
    g_kind.rate = 1.0f;
    TParticleBlitter* blitter = Blitter(50, 50);
    auto layer = LayerOn(blitter);
    Frame(5);
    const int32_t age = layer->GetParticle(kCapacity - 1).GetAge();
    g_kind.rate = 0.0f;
    blitter->SetLastUpdateTime(TMyTime::PlusMilliseconds(TMyTime::Now(), 1000));
    Frame(20);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetAge(), age);
}

TEST_F(ParticleBlitterTest, PrewarmMakesTheNextFrameCoverTwelveSeconds)
{
    g_kind.rate = 1.0f / 2048.0f;
    g_kind.lifetime = 100000;
    TParticleBlitter* blitter = Blitter(50, 50);
    auto layer = LayerOn(blitter);
    PrewarmBlitter(*blitter);
    EXPECT_EQ(g_kind.inits, 0);
    Frame(20);
    // 12 020 ms at one particle every 2048 ms; the first started in the 2048th millisecond.
    EXPECT_EQ(g_kind.inits, 5);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetAge(), 12020 - 2047);
}

TEST_F(ParticleBlitterTest, EmissionRateFactorScalesTheLayers)
{
    g_kind.rate = 0.0625f;
    TParticleBlitter* blitter = Blitter(50, 50);
    auto layer = LayerOn(blitter);
    blitter->SetEmissionRateAnimation(2.0f, 2.0f, 2.0f, nullptr);
    Frame(20);
    EXPECT_EQ(g_kind.inits, 2);
}

TEST_F(ParticleBlitterTest, AnimatedFactorsFollowTheirFaders)
{
    TParticleBlitter* blitter = Blitter(50, 50);
    blitter->SetSpeedAnimation(3.0f, 1.0f, 1.0f,
                               std::make_unique<TLinearTIF>(Ms(1000), Ms(1100), RepeatMode::PlayOnce, 0));
    blitter->SetEmissionRateAnimation(0.0f, 1.0f, 1.0f,
                                      std::make_unique<TLinearTIF>(Ms(1000), Ms(1100), RepeatMode::PlayOnce, 0));
    Frame(50);
    EXPECT_NEAR(blitter->GetSpeedFactor(), 2.0f, 0.01f);
    EXPECT_NEAR(blitter->GetEmissionRateFactor(), 0.5f, 0.01f);
    // No fader given: the running one stays.
    blitter->SetSpeedAnimation(3.0f, 2.0f, 1.0f, nullptr);
    EXPECT_NE(blitter->GetSpeedValue().GetFader(), nullptr);
    Frame(100);
    EXPECT_FLOAT_EQ(blitter->GetSpeedFactor(), 3.0f);
    EXPECT_FLOAT_EQ(blitter->GetEmissionRateFactor(), 0.0f);
}

TEST_F(ParticleBlitterTest, StoppedBlitterGoesWithItsLastParticle)
{
    g_kind.rate = 1.0f;
    g_kind.lifetime = 100;
    TParticleBlitter* blitter = Blitter(50, 50);
    auto layer = LayerOn(blitter);
    // A fader that would carry the rate up again must not outlive the stop.
    blitter->SetEmissionRateAnimation(1.0f, 0.5f, 0.5f,
                                      std::make_unique<TLinearTIF>(Ms(1000), Ms(5000), RepeatMode::PlayOnce, 0));
    Frame(20);
    const int32_t inits = g_kind.inits;
    ASSERT_GT(inits, 0);
    blitter->Stop();
    EXPECT_TRUE(blitter->IsDisposedWhenEmpty());
    const std::size_t children = root->GetChildCount();
    int32_t frames = 0;
    while (!blitter->IsObsolete() && frames < 50) {
        Frame(20);
        ++frames;
        EXPECT_FLOAT_EQ(blitter->GetEmissionRateFactor(), 0.0f);
    }
    EXPECT_EQ(g_kind.inits, inits);
    ASSERT_TRUE(blitter->IsObsolete());
    // Started every other millisecond up to the 16th: all alive at 1100, expired at 1120, collected
    // (still counted) at 1140, empty at 1160.
    EXPECT_EQ(frames, 7);
    Frame(20);
    TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(root->GetChildCount(), children - 1);
    EXPECT_EQ(layer->GetOwner(), nullptr);
}

TEST_F(ParticleBlitterTest, StopsWhenTheUserEnds)
{
    TParticleBlitter* blitter = Blitter(50, 50);
    TStandingMotor motor(TMyPoint(0, 0));
    auto connection = blitter->StopWhenFinished(motor);
    motor.EmitEvent(kTIFEventFinished);
    EXPECT_TRUE(blitter->IsDisposedWhenEmpty());
    EXPECT_FLOAT_EQ(blitter->GetEmissionRateFactor(), 0.0f);
    EXPECT_FLOAT_EQ(blitter->GetEmissionRateValue().GetTarget(), 0.0f);
}

TEST_F(ParticleBlitterTest, WithoutLayersItGoesAtOnceWhenToldTo)
{
    TParticleBlitter* blitter = Blitter(50, 50);
    blitter->SetDisposeWhenEmpty(true);
    Frame(20);
    EXPECT_TRUE(blitter->IsObsolete());
    EXPECT_TRUE(IsRectEmpty(blitter->GetHitRect()));

    TParticleBlitter* kept = Blitter(50, 50);
    Frame(20);
    EXPECT_FALSE(kept->IsObsolete());
}

TEST_F(ParticleBlitterTest, DrawsItsParticlesIntoTheDrawBuffer)
{
    g_kind.rate = 1.0f;
    TParticleBlitter* blitter = Blitter(60, 70);
    blitter->SetSpread(0);
    auto layer = LayerOn(blitter);
    surface->Fill(0);
    Frame(1);
    EXPECT_NE(Pixel(60, 70), 0u);
    EXPECT_EQ(Pixel(60, 90), 0u);
    EXPECT_FALSE(IsRectEmpty(blitter->GetHitRect()));
    EXPECT_TRUE(RectContainsPoint(blitter->GetHitRect(), TMyPoint(60, 70)));
}

// A redraw of part of the screen draws the particles only inside it: the rest of the screen was not
// redrawn, and a particle blended there once more would show brighter until the next full redraw.
TEST_F(ParticleBlitterTest, DrawsItsParticlesOnlyInsideTheClip)
{
    g_kind.rate = 1.0f;
    TParticleBlitter* blitter = Blitter(60, 70);
    blitter->SetSpread(0);
    auto layer = LayerOn(blitter);
    surface->Fill(0);
    Frame(1);
    const uint32_t once = surface->GetPixel(60, 70) & 0xFFFFFF;
    ASSERT_NE(once, 0u);
    struct Case
    {
        const char* what;
        TMyRect clip;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"a clip away from the particle", TMyRect(0, 0, 40, 40), false},
        {"a clip that cuts the particle's frame", TMyRect(61, 60, 30, 30), false},
        {"a clip over the particle", TMyRect(50, 60, 20, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t before = surface->GetPixel(60, 70) & 0xFFFFFF;
        blitter->Draw(c.clip);
        EXPECT_EQ((surface->GetPixel(60, 70) & 0xFFFFFF) != before, c.drawnAgain);
    }
}

TEST_F(ParticleBlitterTest, RectangleStaysInScreenCoordinatesInsideAMovedGroup)
{
    g_kind.rate = 1.0f;
    auto* group = new TBlitManager(root.get(), 3, blittertest::StandAt(30, 20), nullptr);
    auto* blitter = new TParticleBlitter(group, 5, blittertest::StandAt(10, 10));
    blitter->SetSpread(0);
    auto layer = LayerOn(blitter);
    surface->Fill(0);
    Frame(1);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetPosition(), TMyPoint(40, 30));
    // The layers report screen coordinates already; converting them again would put the redraw
    // 30 pixels right and 20 down of the particles.
    EXPECT_TRUE(RectContainsPoint(blitter->GetHitRect(), TMyPoint(40, 30)));
    EXPECT_FALSE(RectContainsPoint(blitter->GetHitRect(), TMyPoint(70, 50)));
    EXPECT_NE(Pixel(40, 30), 0u);
}

TEST_F(ParticleBlitterTest, APacedBlitterDrawsWhenItsFastestParticleHasMovedAPixel)
{
    struct Case
    {
        float speed; // thousandths of a pixel a millisecond, to the right
        bool paced;
        int32_t expectedDrawnFrames; // of 30 frames of 16 ms after the first particle started
    };
    const Case cases[] = {
        {20.0f, true, 7},   // a pixel in 50 ms: every fourth frame
        {20.0f, false, 30}, // unpaced: every frame
        {100.0f, true, 30}, // a pixel in 10 ms: every frame
        {0.0f, true, 4},    // standing: every seventh frame, so new particles still come in time
        {-25.0f, true, 10}, // to the left, a pixel in 40 ms: every third frame
    };
    for (const Case& c : cases) {
        g_kind = particletest::TTestKindSettings();
        g_kind.rate = 1.0f;
        g_kind.lifetime = 100000;
        g_kind.velocity = TMyFloatPoint(c.speed, 0.0f);
        TParticleBlitter* blitter = Blitter(50, 50);
        blitter->SetPacedByPixel(c.paced);
        auto layer = LayerOn(blitter);
        Frame(1);
        g_kind.rate = 0.0f;
        int32_t drawn = 0;
        for (int32_t frame = 0; frame < 30; ++frame)
            drawn += Frame(16) ? 1 : 0;
        EXPECT_EQ(drawn, c.expectedDrawnFrames) << c.speed << (c.paced ? " paced" : "");
        EXPECT_EQ(blitter->IsInMotion(), c.paced) << c.speed;
        blitter->MarkObsolete();
        Frame(1);
    }
}

TEST_F(ParticleBlitterTest, APacedBlitterFollowsAnimatedFactorsEveryFrame)
{
    g_kind.rate = 1.0f;
    g_kind.lifetime = 100000;
    g_kind.velocity = TMyFloatPoint(20.0f, 0.0f);
    TParticleBlitter* blitter = Blitter(50, 50);
    blitter->SetPacedByPixel(true);
    LayerOn(blitter);
    Frame(1);
    g_kind.rate = 0.0f;
    const TMyTime now = TMyTime::Now();
    blitter->SetSpeedAnimation(
        2.0f, 1.0f, 1.0f,
        std::make_unique<TLinearTIF>(now, TMyTime::PlusMilliseconds(now, 1000), RepeatMode::PlayOnce, 0));
    for (int32_t frame = 0; frame < 5; ++frame) {
        Frame(16);
        EXPECT_EQ(blitter->GetLastUpdateTime(), TMyTime::Now()) << frame;
    }
}

TEST_F(ParticleBlitterTest, ALayerIsStillUntilAParticleMovesAPixelOrShowsItsNextFrame)
{
    struct Case
    {
        TMyFloatPoint velocity;
        int32_t lifetime;
        int32_t expectedStillMs; // for the one-image variant; the eight-frame one also stops at lifetime / 8
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, 100000, 100},   // nothing moves: the longest still time
        {{30.0f, -40.0f}, 100000, 25}, // the faster axis counts
        {{2000.0f, 0.0f}, 100000, 0},  // two pixels a millisecond
        {{5.0f, 0.0f}, 400, 100},      // frames of 50 ms in the animated variant
    };
    for (const Case& c : cases) {
        g_kind = particletest::TTestKindSettings();
        g_kind.rate = 1.0f;
        g_kind.lifetime = c.lifetime;
        g_kind.velocity = c.velocity;
        TTestLayer layer;
        TParticleBlitter* blitter = Blitter(50, 50);
        layer.SetOwner(blitter);
        layer.LoadFrames(*surface);
        layer.Update(1);
        const int32_t variant = layer.GetParticle(kCapacity - 1).GetVariant();
        const int32_t expected = variant == 0 ? std::min(c.expectedStillMs, c.lifetime / 8) : c.expectedStillMs;
        EXPECT_EQ(layer.GetStillMilliseconds(), expected) << c.velocity.x << "," << c.velocity.y;
        layer.SetOwner(nullptr);
        blitter->MarkObsolete();
    }
}

} // namespace
