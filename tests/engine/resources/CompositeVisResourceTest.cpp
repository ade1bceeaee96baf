/*
 * Checks an animation made of named images: which frame an index leads to, which frames and steps
 * it accepts, and when it draws a cross-fade instead of a frame's own picture. Frames are kept as
 * names and looked up in the fixture's resource manager, so the images are registered before they
 * are added. Drawing also needs the process-wide raster operations, which the fixture sets up
 * before each test and clears afterwards. Pixel values are chosen so that a blend can be worked
 * out by hand, and parse errors are compared by their full text.
 */
#include "engine/resources/CompositeVisResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlendBlitImp.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"

using GFX::TColorDIBRes;
using GFX::TCompositeVisResource;

namespace {

constexpr uint64_t kMB = 1048576;

class CompositeVisResourceTest : public ::testing::Test
{
protected:
    CompositeVisResourceTest() : manager(1024 * kMB, 600 * kMB)
    {
        // The operations are given pointers into these tables, so the tables must outlive them.
        // Being static, they are built once and stay in place while each test registers and clears
        // its operations.
        static const GFX::TPixelLookupTables tables;
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
            GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                             GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
    }
    ~CompositeVisResourceTest() override { GFX::ClearRasterOps(); }

    // A registered colour image whose bytes are all `fill`.
    TColorDIBRes& AddImage(const std::string& name, int width, int height, uint8_t fill)
    {
        auto image = std::make_unique<TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        // Fills by pitch, not by width, so any padding at the end of a row is covered too. Every
        // channel of a pixel, the top byte included, gets the same value.
        std::memset(image->GetDIB(), fill, std::size_t(image->GetPitch()) * std::size_t(height));
        TColorDIBRes& added = *image;
        manager.InsertResource(name, std::move(image), false);
        return added;
    }

    // An animation of the frames "<prefix>0" … "<prefix><count-1>", frame i filled with 10 × (i + 1).
    std::unique_ptr<TCompositeVisResource> MakeAnimation(int32_t subframes, int count,
                                                         const std::string& prefix = "frame")
    {
        auto animation = std::make_unique<TCompositeVisResource>(subframes);
        animation->SetName("walk");
        for (int i = 0; i < count; ++i) {
            // The image comes before AddFrame, which looks at it when the animation has
            // sub-frames. The fill fits a byte up to 25 frames (25 × 10 = 250); a 26th would wrap
            // to 4.
            AddImage(prefix + std::to_string(i), 4, 3, static_cast<uint8_t>(10 * (i + 1)));
            animation->AddFrame(prefix + std::to_string(i));
        }
        return animation;
    }

    // Returns the message of the ParseException that the call throws, or a fixed text if it throws
    // nothing, so that a missing error fails the comparison. Exceptions of other types pass
    // through to the test.
    template <class Call> static std::string ParseMessage(Call call)
    {
        try {
            call();
        } catch (const ParseException& error) {
            return error.GetMessage();
        }
        return "no ParseException";
    }

    GFX::TResManager manager;
};

TEST_F(CompositeVisResourceTest, NewAnimationsAndTheirFixedAnswers)
{
    TCompositeVisResource animation(0);
    EXPECT_EQ(animation.GetPriority(), 1);
    EXPECT_TRUE(animation.IsUnloaded());
    EXPECT_EQ(animation.GetFrameCount(), 0);
    EXPECT_EQ(animation.GetFrameStep(), 1);
    EXPECT_EQ(animation.GetSubframes(), 0);
    EXPECT_EQ(animation.MemorySize(), 0u);
    EXPECT_TRUE(animation.Load());
    EXPECT_TRUE(animation.IsUnloaded()) << "loading changes nothing";
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), 0u);

    EXPECT_EQ(TCompositeVisResource(3).GetSubframes(), 3);
    EXPECT_EQ(ParseMessage([] { TCompositeVisResource(-1); }), "Subframes <=0 encountered");
}

TEST_F(CompositeVisResourceTest, FrameNamesFollowTheFrameStep)
{
    struct Case
    {
        int32_t step;
        int32_t index;
        const char* frame;
    };
    // The index is rounded down to a multiple of the step: with step 3, index 5 leads to frame 3
    // and index 2 to frame 0.
    const Case cases[] = {
        {1, 0, "frame0"}, {1, 4, "frame4"}, {3, 0, "frame0"}, {3, 2, "frame0"},
        {3, 3, "frame3"}, {3, 5, "frame3"}, {3, 6, "frame6"}, {2, 1, "frame0"},
    };
    auto animation = MakeAnimation(0, 7);
    for (const Case& c : cases) {
        animation->SetFrameStep(c.step);
        EXPECT_EQ(animation->GetFrameName(c.index), c.frame) << "step " << c.step << " index " << c.index;
    }
    // The step is still 2 from the last case, so 7 would round down to the existing frame 6. It
    // throws all the same: the bound applies to the index as given.
    EXPECT_THROW(animation->GetFrameName(7), TGeneralException);
    EXPECT_THROW(animation->GetFrameName(-1), TGeneralException);
}

TEST_F(CompositeVisResourceTest, AFrameStepBelowOneIsAParseError)
{
    auto animation = MakeAnimation(0, 2);
    for (const int32_t step : {0, -2}) {
        EXPECT_EQ(ParseMessage([&] { animation->SetFrameStep(step); }),
                  "Frame step " + std::to_string(step) +
                      " of animation walk is below 1 (justeverynthframe must be at least 1)");
        // A refused step leaves the earlier one in force.
        EXPECT_EQ(animation->GetFrameStep(), 1);
    }
}

TEST_F(CompositeVisResourceTest, SmoothBlendFramesMustMatchTheFirst)
{
    TCompositeVisResource animation(2);
    animation.SetName("walk");
    // Against walk0, walk1 differs only in width and walk2 only in having an alpha image, so each
    // error below has a single cause.
    AddImage("walk0", 4, 4, 1);
    AddImage("walk1", 5, 4, 1);
    AddImage("walk2", 4, 4, 1).SetAlphaName("walk2_alpha");
    AddImage("walk3", 4, 4, 1);

    animation.AddFrame("walk0");
    EXPECT_EQ(ParseMessage([&] { animation.AddFrame("walk1"); }),
              "Smoothblend animation walk frames walk0 and walk1 have different dimensions (4x4 vs 5x4)! If one of "
              "these frames is part of a dibcollection, try setting the dibcollection extraction mode to "
              "'accurate'!");
    EXPECT_EQ(ParseMessage([&] { animation.AddFrame("walk2"); }),
              "Smoothblend animation walkcontains a mix of alpha and non-alpha images!");
    // The refused frames were not added, so a matching one is still accepted after them and the
    // list holds just walk0 and walk3.
    animation.AddFrame("walk3");
    EXPECT_EQ(animation.GetFrames(), (std::vector<std::string>{"walk0", "walk3"}));

    // Without subframes nothing is compared.
    TCompositeVisResource plain(0);
    plain.AddFrame("walk0");
    plain.AddFrame("walk1");
    plain.AddFrame("walk2");
    EXPECT_EQ(plain.GetFrameCount(), 3);
}

TEST_F(CompositeVisResourceTest, FractionalIndexesCrossFadeTheNeighbouringFrames)
{
    auto animation = MakeAnimation(2, 4);
    GFX::TMemoryBlitSurface surface(8, 8);
    surface.Fill(0);

    // The index splits into frame 2 and a share of 0.25 for the frame after it.
    const auto blend = animation->CreateBlitImp(surface, 2.25f);
    const auto* fade = dynamic_cast<GFX::TBlendBlitImp*>(blend.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(animation->GetBlendImp(), blend);
    EXPECT_FLOAT_EQ(fade->GetFactor(), 0.25f);
    // Drawn at (1, 1), so the pixel at (0, 0) lies outside the picture and must keep the surface's
    // 0.
    blend->Blit(surface.GetRect(), {1, 1}, 1.0f);
    // A quarter of frame 3 (40) over three quarters of frame 2 (30): (40 × 64 + 30 × 192) >> 8 = 32.
    EXPECT_EQ(surface.GetPixel(1, 1) & 0xFFFFFFu, 0x202020u);
    EXPECT_EQ(surface.GetPixel(0, 0), 0u);

    // Whole indexes draw the frame itself, through its own implementation.
    TColorDIBRes& frame2 = dynamic_cast<TColorDIBRes&>(manager.GetResource("frame2", false));
    // Comparing shared pointers checks identity: the animation must hand out the very
    // implementation that the image keeps for this surface, through both the float and the integer
    // overload.
    const auto own = frame2.CreateBlitImp(surface, 0);
    EXPECT_EQ(animation->CreateBlitImp(surface, 2.0f), own);
    EXPECT_EQ(animation->CreateBlitImp(surface, 2), own);
    EXPECT_EQ(animation->GetBlendImp(), blend) << "only cross-fades are kept";

    // Without subframes a fractional index is truncated.
    auto plain = MakeAnimation(0, 4, "plain");
    // 2.75 leads to frame 2, not to the nearer frame 3. The other prefix keeps these images apart
    // from those of the first animation.
    const auto plainOwn = manager.GetResource("plain2", false).CreateBlitImp(surface, 0);
    EXPECT_EQ(plain->CreateBlitImp(surface, 2.75f), plainOwn);
}

TEST_F(CompositeVisResourceTest, ACrossFadeOfImagesOfDifferentSizesDrawsNothing)
{
    TColorDIBRes& small = AddImage("small", 4, 3, 0x50);
    TColorDIBRes& wide = AddImage("wide", 6, 3, 0x60);
    GFX::TMemoryBlitSurface surface(8, 8);
    surface.Fill(0x01010101u);
    // Cleared after the fill, so that any dirty tile found later could only come from the fade.
    surface.GetDirtyTileMap().Clear();
    // Built directly, since an animation with sub-frames refuses frames of different sizes in
    // AddFrame.
    GFX::TBlendBlitImp fade(surface, small, nullptr, wide, nullptr, 0.5f);
    fade.Blit(surface.GetRect(), {0, 0}, 1.0f);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(surface.GetPixel(x, y), 0x01010101u) << x << ", " << y;
    }
    EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());
    // Drawing nothing must also leave no lock behind on either image.
    EXPECT_EQ(small.GetLockCount(), 0);
    EXPECT_EQ(wide.GetLockCount(), 0);
}

} // namespace
