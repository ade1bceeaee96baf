#include "game/screens/CloudLayerBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using GFX::TMyRect;
using NoNo::TCloudLayerBlitter;

constexpr uint64_t kMB = 1048576;

// A mask from rows of characters: '.' weight 0, '#' weight 255, any other digit d weight 25 × d.
std::unique_ptr<GFX::TAlpha8DIBRes> Mask(const std::vector<std::string>& rows)
{
    auto mask = std::make_unique<GFX::TAlpha8DIBRes>();
    mask->SetImageSize(int32_t(rows.front().size()), int32_t(rows.size()), 8);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            mask->GetDIB()[std::ptrdiff_t(y) * mask->GetPitch() + std::ptrdiff_t(x)] =
                c == '.' ? 0 : (c == '#' ? 255 : uint8_t(25 * (c - '0')));
        }
    return mask;
}

TEST(CloudLayerMaskTest, TheShownBoxHoldsEveryWeightAboveZeroAndTheCoreIsTheLargestOpaqueRectangle)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        TMyRect shown;
        TMyRect core;
    };
    const Case cases[] = {
        {"nothing shown", {"....", "...."}, TMyRect(), TMyRect()},
        {"a faint band between empty rows", {"......", ".1..2.", "......"}, TMyRect(1, 1, 4, 1), TMyRect()},
        {"a soft cloud with a solid middle",
         {".....", ".1#1.", ".###.", "..#..", "....."},
         TMyRect(1, 1, 3, 3),
         TMyRect(1, 2, 3, 1)},
        {"the larger of two solid blocks",
         {"##..#", "##..#", "....#", "....#", "....#"},
         TMyRect(0, 0, 5, 5),
         TMyRect(4, 0, 1, 5)},
        {"a tablet whose edge is soft", {"55555", "5###5", "5###5", "55555"}, TMyRect(0, 0, 5, 4), TMyRect(1, 1, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mask = Mask(c.rows);
        EXPECT_EQ(NoNo::ShownBoxOfMask(*mask), c.shown);
        EXPECT_EQ(NoNo::OpaqueCoreOfMask(*mask), c.core);
    }
}

// A sky of one band of clouds before a tablet, drawn once with the band and once with a plain image
// in its place.
class CloudLayerBlitterTest : public blittertest::BlitterTreeFixture
{
protected:
    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        // The band: 120 × 30, empty but for rows 8 to 21, where soft clouds lie on every other
        // stretch of 10 pixels.
        std::vector<std::string> band(30, std::string(120, '.'));
        for (int32_t y = 8; y < 22; ++y)
            for (int32_t x = 0; x < 120; ++x)
                if ((x / 10) % 2 == 0)
                    band[std::size_t(y)][std::size_t(x)] = char('1' + (x + y) % 9);
        AddImage("band", band, 0xFFF0F4C0, true);
        // The tablet: 60 × 40, a soft rim around a solid middle. Its colour is dark: an opaque
        // pixel of it reads the same over any background, so both skies must match everywhere.
        std::vector<std::string> tablet(40, std::string(60, '#'));
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x)
                if (x < 3 || x >= 57 || y < 3 || y >= 37)
                    tablet[std::size_t(y)][std::size_t(x)] = '4';
        AddImage("tablet", tablet, 0xFF000000, false);
    }

    // The colour, or with `shaded` a little more blue toward the right and the bottom.
    void AddImage(const std::string& name, const std::vector<std::string>& mask, uint32_t colour, bool shaded)
    {
        manager.InsertResource(name + "_alpha", Mask(mask), true);
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(int32_t(mask.front().size()), int32_t(mask.size()), 32);
        for (int32_t y = 0; y < image->GetHeight(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < image->GetWidth(); ++x)
                row[x] = colour + (shaded ? uint32_t((x * 3 + y) % 40) : 0);
        }
        manager.InsertResource(name, std::move(image), true);
        dynamic_cast<GFX::TColorDIBRes&>(manager.GetResource(name, true)).SetAlphaName(name + "_alpha");
    }

    struct Scene
    {
        GFX::TDIBBlitter* tablet;
        GFX::TDIBBlitter* band;
    };

    // Screen: the tablet at (70, 20), the sky with the band at (bandX, 10), a blue backdrop.
    Scene Build(bool cloudLayer, int32_t bandX)
    {
        root = std::make_unique<GFX::TBlitManager>(surface.get());
        auto* screen = new GFX::TCompositeBlitter(root.get(), 10, blittertest::StandAt(0, 0));
        auto* tablet =
            new GFX::TDIBBlitter(screen, 1, blittertest::StandAt(70, 20),
                                 std::make_unique<GFX::TDummyBlitAnimator>("tablet"), GFX::THotspot::TopLeft);
        tablet->SetTag("tablet");
        auto* sky = new GFX::TCompositeBlitter(screen, 2, blittertest::StandAt(0, 0));
        Solid(screen, 3, 0, 0, kWidth, kHeight, 0xFF204080);
        auto animator = std::make_unique<GFX::TDummyBlitAnimator>("band");
        GFX::TDIBBlitter* band = nullptr;
        if (cloudLayer) {
            auto* layer = new TCloudLayerBlitter(sky, 500, blittertest::StandAt(bandX, 10), std::move(animator),
                                                 GFX::THotspot::TopLeft);
            layer->SetCovers(std::make_shared<NoNo::TSkyCovers>(*screen, *sky));
            band = layer;
        } else {
            band = new GFX::TDIBBlitter(sky, 500, blittertest::StandAt(bandX, 10), std::move(animator),
                                        GFX::THotspot::TopLeft);
        }
        return Scene{tablet, band};
    }

    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                pixels.push_back(surface->GetScreenPixel(x, y) & 0xFFFFFF);
        return pixels;
    }

    GFX::TResManager manager{256 * kMB, 200 * kMB};
};

// Wherever the band stands and however the tablet shows, the sky looks as the plain layered blend
// draws it, pixel for pixel: the band leaves out only what the tablet's solid middle hides, and only
// while the tablet stands there whole and at full strength.
TEST_F(CloudLayerBlitterTest, TheBandDrawsTheSamePixelsAsThePlainBlendBehindTheTablet)
{
    struct Case
    {
        const char* what;
        int32_t bandX;
        float tabletAlpha;
        bool tabletShown;
    };
    const Case cases[] = {
        {"the band under the whole tablet", 0, 1.0f, true},
        {"the band half out of the screen", 130, 1.0f, true},
        {"the tablet half faded", 40, 0.5f, true},
        {"the tablet hidden", 40, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> expected;
        for (const bool cloudLayer : {false, true}) {
            const Scene scene = Build(cloudLayer, c.bandX);
            scene.tablet->SetAlpha(c.tabletAlpha);
            if (!c.tabletShown)
                scene.tablet->Hide(0);
            Frame();
            // A second frame after a step of the band redraws only what changed.
            scene.band->SetPosition(GFX::TMyPoint(c.bandX + 3, 10));
            Frame();
            if (!cloudLayer) {
                expected = Pixels();
                continue;
            }
            const std::vector<uint32_t> pixels = Pixels();
            for (std::size_t i = 0; i < pixels.size(); ++i)
                ASSERT_EQ(pixels[i], expected[i]) << "at " << i % kWidth << ", " << i / kWidth;
        }
    }
}

// The band's rectangle is the part of its picture that shows anything: its empty rows are no part of
// what a step redraws.
TEST_F(CloudLayerBlitterTest, TheBandsRectangleLeavesOutItsEmptyRows)
{
    const Scene scene = Build(true, 25);
    Frame();
    EXPECT_EQ(scene.band->GetCurrentRect(), TMyRect(25, 18, 110, 14));
}

} // namespace
