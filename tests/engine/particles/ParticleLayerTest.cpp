/*
 * These tests drive a particle layer of eight slots by calling Update with a chosen number of
 * milliseconds and then read its particles, its free stack and its drawn pixels. An Update first
 * returns expired particles to the free stack, then starts new ones as the rate allows and
 * advances those that are alive. A slot thus goes from Free to Alive to Expired, and back to Free
 * in a later Update. Rate, lifetime and velocity come from the global g_kind, which the fixture
 * resets before each test, so a test sets them before the Update that should use them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/foundation/Exceptions.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/render/DIBBlitImp.h"
#include "tests/engine/particles/ParticleTestHelpers.h"

namespace {

using namespace GFX;
using particletest::g_kind;
using particletest::kCapacity;
using particletest::TTestLayer;
using particletest::TTestMultiLayer;
using particletest::TTestParticle;

class ParticleLayerTest : public particletest::ParticleFixture
{
protected:
    // A layer on a standing blitter at (50, 40) that has had its first frame.
    template <class Layer = TTestLayer> std::shared_ptr<Layer> MakeLayer()
    {
        auto layer = std::make_shared<Layer>();
        blitter = Blitter(50, 40);
        blitter->AddLayer(layer);
        // This first frame starts no particle and leaves no fraction of one behind; the exact ages
        // and start times expected below depend on that.
        blitter->AdvanceTo(TMyTime::Now(), false);
        return layer;
    }

    // Lists the ages in starting order, oldest first, because slots are handed out from the
    // highest index down. This holds only until a retired slot is used again.
    static std::vector<int32_t> AliveAges(const TTestLayer& layer)
    {
        std::vector<int32_t> ages;
        for (int32_t i = kCapacity - 1; i >= 0; --i)
            if (layer.GetParticle(i).GetState() == TParticleState::Alive)
                ages.push_back(layer.GetParticle(i).GetAge());
        return ages;
    }

    // Set by MakeLayer and not owned here: the blitter is created under the root. The pointer must
    // not be used once a test has had the obsolete blitters deleted.
    TParticleBlitter* blitter = nullptr;
};

TEST_F(ParticleLayerTest, NewLayerCountsOneAndHoldsItsCapacity)
{
    TTestLayer layer;
    // The count is one more than the number of particles in use, so a layer with nothing started
    // reports 1 and a full one kCapacity + 1.
    EXPECT_EQ(layer.GetParticleCount(), 1);
    EXPECT_EQ(layer.GetCapacity(), kCapacity);
    // The index of the top entry of the free stack, not a number of entries; an empty stack has
    // -1.
    EXPECT_EQ(layer.GetFreeTop(), kCapacity - 1);
    EXPECT_EQ(layer.GetName(), "TestSpark");
    for (int32_t i = 0; i < kCapacity; ++i) {
        EXPECT_EQ(layer.GetParticle(i).GetLayer(), &layer);
        EXPECT_EQ(layer.GetParticle(i).GetState(), TParticleState::Free);
        EXPECT_EQ(layer.GetFreeEntry(i), i);
    }
}

TEST_F(ParticleLayerTest, EmitsOncePerMillisecondAndAdvancesForTheRest)
{
    auto layer = MakeLayer();
    // A particle started in millisecond k of an update of n is advanced by n - k + 1, its own
    // millisecond included: 10 - 2 + 1 = 9 for the first.
    layer->Update(10);
    // Half a particle a millisecond: the 2nd, 4th, … 10th millisecond, advanced by 9, 7, 5, 3, 1;
    // the top of the free stack goes first.
    EXPECT_EQ(AliveAges(*layer), (std::vector<int32_t>{9, 7, 5, 3, 1}));
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetAge(), 9);
    EXPECT_EQ(layer->GetParticleCount(), 6);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetPosition(), TMyPoint(50, 40));
}

TEST_F(ParticleLayerTest, RemainderCarriesAcrossUpdates)
{
    // After 109 ms the sum is 109 × 0.0091 = 0.9919, still short of a whole particle; the 110th
    // brings it to 1.001.
    g_kind.rate = 0.0091f;
    auto layer = MakeLayer();
    int32_t firstStart = 0;
    for (int32_t ms = 1; ms <= 200 && firstStart == 0; ++ms) {
        layer->Update(1);
        if (layer->GetParticleCount() > 1)
            firstStart = ms;
    }
    EXPECT_EQ(firstStart, 110);

    // One long update starts it at the same moment.
    g_kind = particletest::TTestKindSettings();
    g_kind.rate = 0.0091f;
    auto longLayer = MakeLayer();
    // Started in millisecond 110 of 200, the particle is 200 - 110 + 1 = 91 ms old at the end.
    longLayer->Update(200);
    EXPECT_EQ(AliveAges(*longLayer), (std::vector<int32_t>{91}));
}

TEST_F(ParticleLayerTest, ZeroMillisecondsCollectsTheExpiredOnly)
{
    g_kind.lifetime = 5;
    g_kind.velocity = TMyFloatPoint(1000.0f, 0.0f);
    auto layer = MakeLayer();
    // Started with 9, 7, 5, 3, 1 ms left: the first two expire during their first advance.
    layer->Update(10);
    // Ages 9 and 7 are past the lifetime of 5, while an age of exactly 5 still lives. An expired
    // particle keeps its slot until the next Update collects it.
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetState(), TParticleState::Expired);
    EXPECT_EQ(layer->GetParticle(kCapacity - 2).GetState(), TParticleState::Expired);
    EXPECT_EQ(layer->GetParticle(kCapacity - 3).GetState(), TParticleState::Alive);
    const TMyPoint alive = layer->GetParticle(kCapacity - 3).GetPosition();
    const int32_t inits = g_kind.inits;

    // Zero milliseconds still runs the collecting step, but starts nothing and moves nothing.
    const TMyRect rect = layer->Update(0);
    EXPECT_EQ(g_kind.inits, inits);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetState(), TParticleState::Free);
    EXPECT_EQ(layer->GetParticle(kCapacity - 3).GetPosition(), alive);
    EXPECT_EQ(layer->GetParticle(kCapacity - 3).GetAge(), 5);
    // The expired positions still count (50 + 9 = 59 is the rightmost of them).
    EXPECT_FALSE(IsRectEmpty(rect));
    EXPECT_GE(RectBottomRight(rect).x, 59);
}

TEST_F(ParticleLayerTest, FullLayerCarriesItsRemainderAndReusesTheLastRetiredFirst)
{
    g_kind.rate = 100.5f;
    g_kind.lifetime = 5;
    auto layer = MakeLayer();
    layer->Update(1);
    EXPECT_EQ(layer->GetFreeTop(), -1);
    EXPECT_EQ(layer->GetParticleCount(), kCapacity + 1);
    // Of the 100 whole particles due, eight find a slot and the others are dropped, not owed; only
    // the fraction is kept. The next millisecond makes 0.5 + 100.5 = 101, so nothing is left over.
    EXPECT_FLOAT_EQ(layer->GetRemainder(), 0.5f);
    const int32_t inits = g_kind.inits;
    layer->Update(1);
    EXPECT_EQ(g_kind.inits, inits);
    EXPECT_FLOAT_EQ(layer->GetRemainder(), 0.0f);

    // All expire in this update; none is free again before the next one.
    layer->Update(10);
    EXPECT_EQ(g_kind.inits, inits);
    // Collecting comes before advancing, so slots that expire in this update are still missing
    // from the stack when it ends.
    EXPECT_EQ(layer->GetFreeTop(), -1);

    // Collected in index order, so the last index is on top and starts first.
    g_kind.rate = 1.0f;
    g_kind.lifetime = 1000;
    // The ten milliseconds before added ten halves, which leaves no fraction, so a rate of 1
    // starts exactly one particle here. Eight slots are pushed and one is popped, which puts the
    // top at 6.
    layer->Update(1);
    EXPECT_EQ(g_kind.inits, inits + 1);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetState(), TParticleState::Alive);
    EXPECT_EQ(layer->GetFreeTop(), kCapacity - 2);
}

TEST_F(ParticleLayerTest, RetiredParticleIsTheNextOneStarted)
{
    g_kind.rate = 1.0f;
    g_kind.lifetime = 3;
    auto layer = MakeLayer();
    layer->Update(1); // index 7, lives 3 ms
    // A lifetime is fixed when the particle starts: the one in slot 7 keeps its 3 ms, and the new
    // value reaches only the particle started next.
    g_kind.lifetime = 1000;
    layer->Update(1); // index 6
    g_kind.rate = 0.0f;
    layer->Update(5); // 7 expires
    layer->Update(0); // and is collected
    // Two starts left slots 0 … 5 on the stack with the top at 5. The retired slot 7 is pushed
    // above them, into entry 6.
    EXPECT_EQ(layer->GetFreeTop(), kCapacity - 2);
    EXPECT_EQ(layer->GetFreeEntry(kCapacity - 2), kCapacity - 1);
    g_kind.rate = 1.0f;
    layer->Update(1);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetState(), TParticleState::Alive);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetAge(), 1);
    // Slot 5 would have been next had nothing been retired; it stays free because the last slot
    // pushed goes first.
    EXPECT_EQ(layer->GetParticle(kCapacity - 3).GetState(), TParticleState::Free);
}

TEST_F(ParticleLayerTest, RectangleCoversEveryParticlePlusHalfTheLargestFrame)
{
    g_kind.velocity = TMyFloatPoint(1000.0f, 500.0f);
    auto layer = MakeLayer();
    // The margin of 5 is half of the frame's larger side and serves both axes, although the frame
    // is only 6 high. The width is 59 - 51 + 2 × 5 + 2 = 20, the height 44 - 40 + 2 × 5 + 2 = 16.
    const TMyRect rect = layer->Update(10);
    // Particles at x 59, 57, 55, 53, 51 and y 44 … 40; the largest frame is 10 × 6, so 5 more on
    // every side and one more for the exclusive edges.
    EXPECT_EQ(rect, TMyRect(46, 35, 20, 16));
    for (int32_t i = 0; i < kCapacity; ++i) {
        if (layer->GetParticle(i).GetState() == TParticleState::Alive) {
            EXPECT_TRUE(RectContainsPoint(rect, layer->GetParticle(i).GetPosition()));
        }
    }
}

TEST_F(ParticleLayerTest, LastFrameAtTheEndOfLifeThenGone)
{
    g_kind.rate = 1.0f;
    g_kind.lifetime = 100;
    auto layer = MakeLayer();
    layer->Update(1);
    g_kind.rate = 0.0f;
    // 1 + 99 = 100 ms equals the lifetime, the last age at which the particle is alive and drawn.
    layer->Update(99);
    const TTestParticle& particle = layer->GetParticle(kCapacity - 1);
    ASSERT_EQ(particle.GetAge(), 100);
    EXPECT_EQ(particle.GetState(), TParticleState::Alive);
    // Cleared before both draws, so a coloured pixel can only come from the draw that follows.
    surface->Fill(0);
    layer->Draw(surface->GetBits(), TMyPoint(50, 40), nullptr);
    EXPECT_NE(surface->GetPixel(50, 40) & 0xFFFFFF, 0u);

    // At 101 ms the particle expires. Its slot is not collected yet, so Draw has to go by the
    // state to leave it out.
    layer->Update(1);
    EXPECT_EQ(particle.GetState(), TParticleState::Expired);
    EXPECT_EQ(particle.GetPosition(), TMyPoint(50, 40));
    surface->Fill(0);
    layer->Draw(surface->GetBits(), TMyPoint(50, 40), nullptr);
    EXPECT_EQ(surface->GetPixel(50, 40) & 0xFFFFFF, 0u);
}

TEST_F(ParticleLayerTest, DrawMarksTheAreaAroundEachParticle)
{
    g_kind.rate = 1.0f;
    auto layer = MakeLayer();
    layer->Update(1);
    TDirtyTileMap map(TMyPoint(10, 10), TMyPoint(200, 150));
    layer->Draw(surface->GetBits(), TMyPoint(50, 40), &map);
    // (50, 40) minus (10, 6), 20 × 12.
    EXPECT_TRUE(map.IsTileDirty(4, 3));
    EXPECT_TRUE(map.IsTileDirty(5, 4));
    // The area runs from (40, 34) to (60, 46) with the far edges excluded. On tiles of 10 pixels
    // that is columns 4 and 5 and rows 3 and 4; x = 60 would begin column 6.
    EXPECT_FALSE(map.IsTileDirty(6, 4));
    EXPECT_FALSE(map.IsTileDirty(3, 3));
}

TEST_F(ParticleLayerTest, LoadingTwiceKeepsOneAnimationPerName)
{
    auto layer = MakeLayer();
    TDIBParticleFrames& frames = TTestParticle::Frames();
    // The frames belong to the particle kind and outlive a single test, so loads are compared with
    // this starting value, not with a fixed number.
    const int32_t loads = frames.GetLoadCount();
    TMemoryBlitSurface other(64, 64);
    blitter->SetSurface(&other);
    EXPECT_EQ(frames.GetLoadCount(), loads + 1);
    ASSERT_EQ(frames.GetAnimations().size(), 2u);
    EXPECT_EQ(frames.GetAnimations()[0].size(), 8u);
    EXPECT_EQ(frames.GetAnimations()[1].size(), 1u);
    EXPECT_EQ(frames.GetMaxWidth(), 10);
    EXPECT_EQ(frames.GetMaxHeight(), 6);
    EXPECT_EQ(&frames.GetAnimations()[1][0]->GetSurface(), &other);
    // Done while other still exists: the frames refer to the surface they were loaded for, and
    // other ends with this test.
    blitter->SetSurface(surface.get());
}

TEST_F(ParticleLayerTest, BadFrameListKeepsThePreviousFrames)
{
    auto layer = MakeLayer();
    TDIBParticleFrames& frames = TTestParticle::Frames();
    // A copy, so the comparison below would notice frames that were cleared or partly replaced
    // before Load threw.
    const auto before = frames.GetAnimations();
    // "spark" loses its frames: the list is bad data now.
    manager.InsertResource("spark", std::make_unique<particletest::TFrameAnimation>(0), false);
    EXPECT_THROW(frames.Load(*surface), TGeneralException);
    EXPECT_EQ(frames.GetAnimations(), before);
}

TEST_F(ParticleLayerTest, MultiEmitterLayerEmitsOncePerEmitter)
{
    struct Case
    {
        int32_t emitters;
        int32_t expectedStarts;
    };
    // 0.25 a millisecond per emitter over 8 ms.
    const Case cases[] = {{0, 0}, {1, 2}, {3, 6}};
    for (const Case& c : cases) {
        // Also sets inits back to 0, so the starts are counted per case. The largest case needs 3
        // × 0.25 × 8 = 6 slots, which fits the capacity of 8.
        g_kind = particletest::TTestKindSettings();
        g_kind.rate = 0.25f;
        auto layer = MakeLayer<TTestMultiLayer>();
        const int32_t angles[] = {0, 90, 180};
        for (int32_t i = 0; i < c.emitters; ++i)
            layer->AddEmitter(std::make_shared<TLineParticleEmitter>(1, static_cast<float>(angles[i]), 0.0f));
        EXPECT_EQ(layer->GetEmitterCount(), c.emitters);
        layer->Update(8);
        EXPECT_EQ(g_kind.inits, c.expectedStarts) << c.emitters;
        std::set<std::pair<float, float>> directions;
        for (int32_t i = 0; i < kCapacity; ++i) {
            const TTestParticle& particle = layer->GetParticle(i);
            if (particle.GetState() == TParticleState::Alive)
                directions.insert(std::make_pair(particle.direction.x, particle.direction.y));
        }
        for (const auto& direction : directions) {
            // Exact comparison of floats works because emitters without spread give fixed vectors:
            // 0, 90 and 180 degrees in this order.
            const bool known = direction == std::pair(0.0f, -999.0f) || direction == std::pair(1000.0f, 0.0f) ||
                               direction == std::pair(0.0f, 1000.0f);
            EXPECT_TRUE(known) << direction.first << ", " << direction.second;
        }
    }
}

TEST_F(ParticleLayerTest, NullEmitterIsRefused)
{
    TTestMultiLayer layer;
    EXPECT_THROW(layer.AddEmitter(nullptr), std::invalid_argument);
    // The refusal comes before the list is touched, so no empty entry is left for an Update to
    // meet.
    EXPECT_EQ(layer.GetEmitterCount(), 0);
    EXPECT_TRUE(layer.GetEmitters().empty());
}

TEST_F(ParticleLayerTest, SimpleLayerStartsAtTheBlittersPlace)
{
    g_kind.rate = 1.0f;
    auto layer = MakeLayer();
    // Without spread the direction is exact and can be compared as a whole.
    blitter->SetSpread(0);
    layer->Update(1);
    const TTestParticle& particle = layer->GetParticle(kCapacity - 1);
    EXPECT_EQ(particle.GetRawPosition(), TMyPoint(50000, 40000));
    // A standing blitter emits away from (0, 1): upward at speed factor 1.
    EXPECT_EQ(particle.direction, TMyFloatPoint(0.0f, -999.0f));
}

TEST_F(ParticleLayerTest, LayerOutlivingItsBlitterNoLongerReachesIt)
{
    auto layer = MakeLayer();
    layer->Update(10);
    blitter->MarkObsolete();
    Frame();
    Frame();
    // The layer survives this because the test holds a shared pointer to it. The dying blitter
    // clears the layer's owner, which would otherwise point to freed memory.
    TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(layer->GetOwner(), nullptr);
    const int32_t inits = g_kind.inits;
    // Without an owner there is no place to emit from, so nothing starts, but the particles in
    // flight age on: 9 + 10 = 19.
    layer->Update(10);
    EXPECT_EQ(g_kind.inits, inits);
    EXPECT_EQ(layer->GetParticle(kCapacity - 1).GetAge(), 19);
}

TEST_F(ParticleLayerTest, LayerBelongsToOneBlitterOnce)
{
    auto layer = MakeLayer();
    TParticleBlitter* other = Blitter(10, 10);
    EXPECT_THROW(other->AddLayer(layer), std::invalid_argument);
    EXPECT_THROW(blitter->AddLayer(layer), std::invalid_argument);
    EXPECT_THROW(blitter->AddLayer(nullptr), std::invalid_argument);
    // The three refusals change nothing: the layer keeps its first owner, is listed there once,
    // and does not appear in the other blitter.
    EXPECT_EQ(layer->GetOwner(), blitter);
    EXPECT_EQ(blitter->GetLayers().size(), 1u);
    EXPECT_TRUE(other->GetLayers().empty());
}

} // namespace

// A script built again at another scale while particles fly deletes the pictures their frames came
// from: the next draw takes the new pictures, and while the names are gone the kind draws nothing.
TEST_F(ParticleLayerTest, FramesOfDeletedPicturesAreLoadedAgainBeforeTheNextDraw)
{
    auto layer = MakeLayer();
    layer->Update(20);
    ASSERT_GT(layer->GetParticleCount(), 1);
    TDIBParticleFrames& frames = TTestParticle::Frames();
    const int32_t loads = frames.GetLoadCount();

    manager.DestroyScriptResources("");
    // Particles are still alive here, so this draw has to cope with an empty frame list as well as
    // drop the old one.
    blitter->Draw(TMyRect(0, 0, 100, 100));
    EXPECT_TRUE(frames.GetAnimations().empty()) << "frames of deleted pictures stay in use";

    manager.InsertResource("spark", std::make_unique<particletest::TFrameAnimation>(8), false);
    for (int32_t i = 0; i < 8; ++i)
        AddImage("spark#" + std::to_string(i), 6, 3, kSparkColour);
    // The new pictures differ in size from the fixture's, so a largest width of 14 instead of 10
    // proves that the frames were taken from them.
    AddImage("glow", 14, 9, kGlowColour);
    blitter->Draw(TMyRect(0, 0, 100, 100));
    // One load covers both draws: the one made while the names were gone does not count.
    EXPECT_EQ(frames.GetLoadCount(), loads + 1);
    ASSERT_EQ(frames.GetAnimations().size(), 2u);
    EXPECT_EQ(frames.GetMaxWidth(), 14);

    // Nothing deleted since: the next draw loads nothing.
    blitter->Draw(TMyRect(0, 0, 100, 100));
    EXPECT_EQ(frames.GetLoadCount(), loads + 1);
}
