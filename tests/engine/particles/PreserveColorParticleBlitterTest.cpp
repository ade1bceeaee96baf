/*
 * Checks that particle blitters share one scratch buffer and one tile map, so that a frame with
 * two blitters still clears the buffer once and adds it to the screen once. A test hangs blitters
 * under the fixture's root, runs frames and compares the fill and pass counters. Advancing the
 * tree gathers the active blitters, drawing counts them off, and the pass runs when the last of
 * them has drawn. The pass counter, the active set and the tile map are static, so they outlive a
 * single blitter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/DirtyTileMap.h"
#include "tests/engine/particles/ParticleTestHelpers.h"

namespace {

using namespace GFX;
using particletest::g_kind;
using particletest::TTestLayer;

class PreserveColorParticleBlitterTest : public particletest::ParticleFixture
{
protected:
    void SetUp() override
    {
        ParticleFixture::SetUp();
        g_kind.rate = 1.0f;
        g_kind.lifetime = 100000;
    }

    // The new blitter gets root as its parent, and the tests keep a plain pointer that they do not
    // delete. With a spread of 0 the light can be looked for at the given point.
    TPreserveColorParticleBlitter* Glow(int32_t x, int32_t y)
    {
        auto* blitter = new TPreserveColorParticleBlitter(root.get(), blittertest::StandAt(x, y));
        blitter->SetSpread(0);
        blitter->AddLayer(std::make_shared<TTestLayer>());
        return blitter;
    }

    struct TFrameCounts
    {
        int fills;
        uint64_t passes;
    };

    // Reads both counters before and after one frame and returns the differences, because the
    // totals run on. A pass count going from 7 to 8 is reported as 1.
    TFrameCounts CountFrame(int32_t step = 20)
    {
        const int fills = fillRoutines->fills;
        const uint64_t passes = TPreserveColorParticleBlitter::GetSharedPassCount();
        Frame(step);
        return {fillRoutines->fills - fills, TPreserveColorParticleBlitter::GetSharedPassCount() - passes};
    }
};

TEST_F(PreserveColorParticleBlitterTest, TwoBlittersClearAndAddTheScratchOncePerFrame)
{
    Glow(40, 40);
    Glow(120, 90);
    for (int32_t frame = 0; frame < 3; ++frame) {
        const int rows = lightRoutines->lightRows;
        const TFrameCounts counts = CountFrame();
        EXPECT_EQ(counts.fills, 1) << frame;
        EXPECT_EQ(counts.passes, 1u) << frame;
        EXPECT_GT(lightRoutines->lightRows, rows) << frame;
        // The pass has emptied the set and the draw count, so the next frame gathers its blitters
        // from nothing.
        EXPECT_EQ(TPreserveColorParticleBlitter::GetActiveCount(), 0u);
        EXPECT_EQ(TPreserveColorParticleBlitter::GetDrawCount(), 0u);
    }
    // Both effects reached the screen as light.
    EXPECT_NE(Pixel(40, 40), 0u);
    EXPECT_NE(Pixel(120, 90), 0u);
    // A point away from both blitters must stay black, or the pass would be adding leftovers from
    // the scratch buffer.
    EXPECT_EQ(Pixel(80, 130), 0u);
}

TEST_F(PreserveColorParticleBlitterTest, RectangleIsAlignedToTheSharedTiles)
{
    TPreserveColorParticleBlitter* blitter = Glow(43, 47);
    EXPECT_EQ(blitter->GetDepth(), TPreserveColorParticleBlitter::kDepth);
    Frame();
    const TMyRect rect = blitter->GetHitRect();
    ASSERT_FALSE(IsRectEmpty(rect));
    // With origin and size both multiples of 10, the right and bottom edges fall on tile borders
    // too. The point (43, 47) lies in the tile that starts at (40, 40).
    EXPECT_EQ(rect.origin.x % 10, 0);
    EXPECT_EQ(rect.origin.y % 10, 0);
    EXPECT_EQ(rect.width % 10, 0);
    EXPECT_EQ(rect.height % 10, 0);
    EXPECT_TRUE(RectContainsPoint(rect, TMyPoint(43, 47)));
    const TDirtyTileMap* map = TPreserveColorParticleBlitter::GetSharedTileMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetBounds(), surface->GetRect());
    EXPECT_EQ(map->GetTileWidth(), 10);
}

TEST_F(PreserveColorParticleBlitterTest, HiddenBlitterLeavesTheSetAndThePassStillRuns)
{
    TPreserveColorParticleBlitter* shown = Glow(40, 40);
    TPreserveColorParticleBlitter* hidden = Glow(120, 90);
    Frame();
    hidden->Hide(0);
    for (int32_t frame = 0; frame < 2; ++frame) {
        const TFrameCounts counts = CountFrame();
        EXPECT_EQ(counts.fills, 1);
        EXPECT_EQ(counts.passes, 1u);
    }
    // Advances without drawing. A whole frame would end with the pass, which empties the active
    // set and hides what is checked here.
    root->AdvanceTo(TMyTime::Now(), false);
    EXPECT_TRUE(shown->IsActive());
    EXPECT_FALSE(hidden->IsActive());
}

TEST_F(PreserveColorParticleBlitterTest, OffSurfaceBlitterDoesNotHoldThePassBack)
{
    Glow(40, 40);
    TPreserveColorParticleBlitter* away = Glow(-500, -500);
    for (int32_t frame = 0; frame < 2; ++frame) {
        const TFrameCounts counts = CountFrame();
        EXPECT_EQ(counts.fills, 1);
        EXPECT_EQ(counts.passes, 1u);
    }
    EXPECT_FALSE(away->IsActive());
    // Drawn directly while outside the set, it changes nothing of the shared state.
    const int fills = fillRoutines->fills;
    away->Draw(surface->GetRect());
    EXPECT_EQ(fillRoutines->fills, fills);
    EXPECT_EQ(TPreserveColorParticleBlitter::GetDrawCount(), 0u);
}

TEST_F(PreserveColorParticleBlitterTest, FrameWhosePassNeverRanLeavesNothingBehind)
{
    TPreserveColorParticleBlitter* first = Glow(40, 40);
    Glow(120, 90);
    Frame();
    // Only one of the two draws in this frame: no pass yet.
    m_now += 20;
    // Does by hand the first half of a frame, so the set holds two blitters when only one of them
    // draws.
    blittertest::SetNow(m_now);
    root->AdvanceTo(TMyTime::Now(), false);
    first->Draw(surface->GetRect());
    EXPECT_EQ(TPreserveColorParticleBlitter::GetDrawCount(), 1u);
    // The next frame starts afresh: one clear, one pass.
    const TFrameCounts counts = CountFrame();
    EXPECT_EQ(counts.fills, 1);
    EXPECT_EQ(counts.passes, 1u);
    EXPECT_EQ(TPreserveColorParticleBlitter::GetDrawCount(), 0u);
}

TEST_F(PreserveColorParticleBlitterTest, SharedStateFollowsTheInstancesAndTheSurface)
{
    // Blitters of earlier tests may still exist, so the count is compared with this starting
    // value.
    const int32_t before = TPreserveColorParticleBlitter::GetInstanceCount();
    TPreserveColorParticleBlitter* a = Glow(40, 40);
    TPreserveColorParticleBlitter* b = Glow(60, 40);
    EXPECT_EQ(TPreserveColorParticleBlitter::GetInstanceCount(), before + 2);
    Frame();

    // A larger surface gets a tile map (and buffer) of its own size, so nothing is written past it.
    TMemoryBlitSurface large(320, 240);
    a->SetSurface(&large);
    EXPECT_EQ(TPreserveColorParticleBlitter::GetSharedTileMap()->GetBounds(), large.GetRect());
    // Goes back to the fixture's surface before the frames below, since the larger one is a local
    // of this test.
    a->SetSurface(surface.get());
    EXPECT_EQ(TPreserveColorParticleBlitter::GetSharedTileMap()->GetBounds(), surface->GetRect());

    a->MarkObsolete();
    EXPECT_FALSE(a->IsActive());
    b->MarkObsolete();
    Frame();
    Frame();
    // Marking alone does not lower the instance count; the blitters have to leave the tree and be
    // deleted first.
    TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(TPreserveColorParticleBlitter::GetInstanceCount(), before);
    if (before == 0) {
        EXPECT_EQ(TPreserveColorParticleBlitter::GetSharedTileMap(), nullptr);
    }
}

} // namespace
