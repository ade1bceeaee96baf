/*
 * Tests how a TDIBBlitter places, clips and redraws its current frame and when it reports itself
 * transparent. The fixture fills a resource manager with one-colour images; a blitter gets an
 * animator that names one of the resources, and AdvanceTo picks the frame before its rectangle,
 * dirty flag or transparency is checked. Pixel checks read a surface back after Frame or a direct
 * Draw. Animated cases use TFrameAnimation, which has no pixels of its own and finds its frames by
 * name in the manager, so the images must be inserted before a frame is drawn.
 */
#include "engine/resources/DIBBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/LinearTIF.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;

constexpr uint64_t kMB = 1048576;

// An animation whose frames are the images "<name>#<i>"; each frame draws with its image's
// implementation.
class TFrameAnimation : public TVisResource
{
public:
    explicit TFrameAnimation(int32_t frames) : m_frames(frames) {}
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return m_frames; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }
    // The frame number goes into the name, so frame 1 of "anim" becomes the resource "anim#1", and
    // that image is then asked for its own frame 0. The lookup happens at each call, through the
    // manager singleton.
    std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface& surface, int32_t frameIndex) override
    {
        return TResManager::GetSingleton()->GetResource(GetFrameName(frameIndex), true).CreateBlitImp(surface, 0);
    }

private:
    int32_t m_frames;
};

class DIBBlitterTest : public blittertest::BlitterTreeFixture
{
protected:
    // An opaque image of one colour.
    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            // The pitch counts bytes, so the row is found on the byte pointer and only then cast
            // to 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    // Two frames of 4 × 3: red, then green.
    void AddRedGreenAnimation(const std::string& name)
    {
        // The animation may go in before its frames because it resolves their names only when an
        // implementation is created.
        manager.InsertResource(name, std::make_unique<TFrameAnimation>(2), false);
        AddImage(name + "#0", 4, 3, kRed);
        AddImage(name + "#1", 4, 3, kGreen);
    }

    TDIBBlitter* Image(const std::string& name, int32_t x, int32_t y, THotspot hotspot = THotspot::TopLeft)
    {
        return new TDIBBlitter(root.get(), 0, StandAt(x, y), std::make_unique<TDummyBlitAnimator>(name), hotspot);
    }

    // The top byte is masked off, so expected colours are masked too: kRed compares as 0xFF0000.
    uint32_t Pixel(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }

    static constexpr uint32_t kRed = 0xFFFF0000;
    static constexpr uint32_t kGreen = 0xFF00FF00;

    TResManager manager{256 * kMB, 200 * kMB};
};

TEST_F(DIBBlitterTest, HotspotAnchorsTheFrame)
{
    AddImage("box", 40, 20, kRed);
    struct Case
    {
        THotspot hotspot;
        TMyRect expected;
    };
    // The hotspot is the point of the frame that lands on (100, 100). For the 40 × 20 box, Centre
    // gives 100 - 40 / 2 = 80 and 100 - 20 / 2 = 90; BottomRight gives 100 - 40 = 60 and 100 - 20
    // = 80.
    const Case cases[] = {
        {THotspot::TopLeft, TMyRect(100, 100, 40, 20)},
        {THotspot::Centre, TMyRect(80, 90, 40, 20)},
        {THotspot::BottomRight, TMyRect(60, 80, 40, 20)},
    };
    for (const Case& c : cases) {
        TDIBBlitter* blitter = Image("box", 100, 100, c.hotspot);
        blitter->AdvanceTo(TMyTime::Now(), false);
        EXPECT_EQ(blitter->GetCurrentRect(), c.expected) << static_cast<int>(c.hotspot);
        EXPECT_STREQ(blitter->GetClassName(), "TDIBBlitter");
    }
}

TEST_F(DIBBlitterTest, DrawsTheFrameAtItsPositionClippedToTheSurface)
{
    AddImage("box", 4, 3, kRed);
    struct Case
    {
        int32_t x, y;
        TMyPoint inside;  // a pixel the frame covers
        TMyPoint outside; // a pixel next to it
    };
    // At (10, 10) the 4 × 3 box covers x 10 to 13 and y 10 to 12, so (13, 12) is its last pixel
    // and (14, 10) is one past it. At (-2, -1) two columns and two rows stay visible, which takes
    // two cases to check both edges.
    const Case cases[] = {
        {10, 10, TMyPoint(13, 12), TMyPoint(14, 10)},
        {kWidth - 2, kHeight - 1, TMyPoint(kWidth - 1, kHeight - 1), TMyPoint(kWidth - 3, kHeight - 1)},
        {-2, -1, TMyPoint(0, 0), TMyPoint(2, 0)},
        {-2, -1, TMyPoint(1, 1), TMyPoint(0, 2)},
    };
    for (const Case& c : cases) {
        surface->Fill(0);
        TDIBBlitter* blitter = Image("box", c.x, c.y);
        Frame();
        EXPECT_EQ(Pixel(c.inside.x, c.inside.y), kRed & 0xFFFFFF) << c.x << ", " << c.y;
        EXPECT_EQ(Pixel(c.outside.x, c.outside.y), 0u) << c.x << ", " << c.y;
        // Without this the box would still be in the tree and be drawn again in the next case,
        // where it could cover the pixel expected to be empty.
        blitter->MarkObsolete();
        Frame();
    }
}

TEST_F(DIBBlitterTest, DirtyOnlyWhenTheFrameOrAlphaChanges)
{
    AddRedGreenAnimation("anim");
    // Two frames share 1000 to 2000 ms, so the second starts at 1500: 1480 still shows the first
    // and 1600 the second.
    auto function = std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), RepeatMode::PlayOnce, 0);
    auto* blitter =
        new TDIBBlitter(root.get(), 0, StandAt(20, 20),
                        std::make_unique<TDynamicBlitAnimator>("anim", std::move(function)), THotspot::TopLeft);
    blitter->AdvanceTo(Ms(1000), false);
    EXPECT_TRUE(blitter->IsDirty());
    blitter->ClearDirty();

    struct Case
    {
        int32_t time;
        float alpha; // negative: left alone
        bool dirty;
    };
    // One blitter runs through the cases in order, so each result depends on the frame and alpha
    // the case before it left. Clearing the flag after each case keeps one change from showing up
    // in the next.
    const Case cases[] = {
        {1100, -1.0f, false},                                            // same frame
        {1400, 1.0f, false},                                             // the alpha it already has
        {1450, 0.5f, true},   {1480, -1.0f, false}, {1600, -1.0f, true}, // second frame
        {1700, -1.0f, false}, {2500, -1.0f, false}, {2600, -1.0f, false}, {2700, -1.0f, false}, // held after the end
    };
    for (const Case& c : cases) {
        if (c.alpha >= 0.0f)
            blitter->SetAlpha(c.alpha);
        blittertest::SetNow(c.time);
        blitter->AdvanceTo(Ms(c.time), false);
        EXPECT_EQ(blitter->IsDirty(), c.dirty) << "at " << c.time;
        blitter->ClearDirty();
    }
}

TEST_F(DIBBlitterTest, RedrawsWhenTheAnimationMovesOn)
{
    AddRedGreenAnimation("anim");
    // The change of frame falls at 1050, between the first two calls of Frame; the third reaches
    // 1160, past the end at 1100.
    auto function = std::make_unique<TLinearTIF>(Ms(1000), Ms(1100), RepeatMode::PlayOnce, 0);
    new TDIBBlitter(root.get(), 0, StandAt(30, 40), std::make_unique<TDynamicBlitAnimator>("anim", std::move(function)),
                    THotspot::TopLeft);
    Frame(20); // 1020: first frame
    EXPECT_EQ(Pixel(31, 41), kRed & 0xFFFFFF);
    Frame(40); // 1060: second frame
    EXPECT_EQ(Pixel(31, 41), kGreen & 0xFFFFFF);
    Frame(100); // ended: the second frame is held
    EXPECT_EQ(Pixel(33, 42), kGreen & 0xFFFFFF);
}

TEST_F(DIBBlitterTest, TransparentWhenFadedOrMasked)
{
    AddImage("box", 4, 3, kRed);
    TDIBBlitter* blitter = Image("box", 0, 0);
    blitter->AdvanceTo(TMyTime::Now(), false);
    EXPECT_FALSE(blitter->IsTransparent());
    EXPECT_TRUE(blitter->IsAlphaFixed());
    // The box is opaque, so an alpha just below 1 must be enough by itself to make the blitter
    // transparent.
    blitter->SetAlpha(0.99f);
    blitter->AdvanceTo(Ms(2000), false);
    EXPECT_TRUE(blitter->IsTransparent());
    EXPECT_FLOAT_EQ(blitter->GetAlpha(), 0.99f);
    blitter->SetAlphaFader(std::make_unique<TLinearTIF>(Ms(2000), Ms(3000), RepeatMode::PlayOnce, 0));
    EXPECT_FALSE(blitter->IsAlphaFixed());
}

TEST_F(DIBBlitterTest, NewSurfaceDropsTheImplementation)
{
    AddImage("box", 4, 3, kRed);
    TDIBBlitter* blitter = Image("box", 5, 5);
    Frame();
    EXPECT_TRUE(blitter->GetAnimatorContainer().GetFrameSurface());
    TMemoryBlitSurface other(20, 20);
    blitter->SetSurface(&other);
    EXPECT_FALSE(blitter->GetAnimatorContainer().GetFrameSurface());
    // No Frame or AdvanceTo comes between the change of surface and this call, so Draw itself has
    // to make an implementation for the new surface.
    blitter->Draw(TMyRect(0, 0, 20, 20));
    EXPECT_EQ(other.GetPixel(6, 6) & 0xFFFFFF, kRed & 0xFFFFFF);
}

} // namespace
