/*
 * Checks the blur filter blitter, whose visible effect here is to halve the bytes of each pixel
 * beneath it. One test draws it over a white area and reads the screen, another calls DarkenRect
 * on a small array. The remaining tests cover the radius: the division table built from it, the
 * dirty flag, and the refusal of values out of range.
 */
#include "engine/widgets/BlurFilterBlitter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/widgets/WidgetTestFixture.h"

namespace {

using namespace GFX;
using blittertest::StandAt;

class BlurFilterBlitterTest : public widgettest::WidgetTreeFixture
{
protected:
    TBlurFilterBlitter* Blur(int32_t x, int32_t y, int32_t width, int32_t height, int32_t radius = 2)
    {
        return new TBlurFilterBlitter(root.get(), 0, StandAt(x, y), TMyPoint(width, height), radius);
    }
};

TEST_F(BlurFilterBlitterTest, HalvesWhatLiesBeneath)
{
    struct Case
    {
        TMyRect blur;
        TMyPoint inside;
        TMyPoint outside;
    };
    // A blur at (10, 10) of 20 x 10 covers x from 10 to 29 and y from 10 to 19, so each outside
    // point is one pixel past an edge.
    const Case cases[] = {
        {TMyRect(10, 10, 20, 10), TMyPoint(10, 10), TMyPoint(30, 10)},
        {TMyRect(10, 10, 20, 10), TMyPoint(29, 19), TMyPoint(29, 20)},
        // Reaching past the surface: only the part on it is darkened.
        {TMyRect(kWidth - 10, kHeight - 5, 30, 30), TMyPoint(kWidth - 1, kHeight - 1),
         TMyPoint(kWidth - 11, kHeight - 1)},
    };
    for (const Case& c : cases) {
        // Clears the previous case and draws a frame without it, so that the new blur starts from
        // an empty tree.
        root->RemoveAllChildren();
        Frame();
        Solid(root.get(), 10, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
        TBlurFilterBlitter* blur = Blur(c.blur.origin.x, c.blur.origin.y, c.blur.width, c.blur.height);
        Frame();
        // The rectangle is reported uncut, even in the case where it reaches past the surface.
        EXPECT_EQ(blur->GetCurrentRect(), c.blur);
        EXPECT_TRUE(blur->IsTransparent());
        EXPECT_EQ(surface->GetScreenPixel(c.inside.x, c.inside.y), 0x7F7F7F7Fu) << c.inside.x << ", " << c.inside.y;
        EXPECT_EQ(surface->GetScreenPixel(c.outside.x, c.outside.y), 0xFFFFFFFFu) << c.outside.x << ", " << c.outside.y;
    }
}

TEST_F(BlurFilterBlitterTest, DarkensEachByteOnItsOwn)
{
    uint32_t pixels[3 * 4] = {};
    for (uint32_t& pixel : pixels)
        pixel = 0x01FF80FEu;
    // The last argument is the row length in pixels, not bytes, so the rectangle covers pixels 5
    // and 6 of the 4 x 3 array. Shifting a whole pixel would give 0x00FFC07F, with bits crossing
    // from byte to byte; halving each byte gives 0x007F407F.
    TBlurFilterBlitter::DarkenRect(TMyRect(1, 1, 2, 1), reinterpret_cast<uint8_t*>(pixels), 4);
    EXPECT_EQ(pixels[5], 0x007F407Fu);
    EXPECT_EQ(pixels[6], 0x007F407Fu);
    EXPECT_EQ(pixels[4], 0x01FF80FEu);
    EXPECT_EQ(pixels[7], 0x01FF80FEu);
    EXPECT_EQ(pixels[9], 0x01FF80FEu);
}

TEST_F(BlurFilterBlitterTest, RadiusBuildsItsDivisionTable)
{
    struct Case
    {
        int32_t radius;
        std::size_t entries;
        std::size_t index;
        int32_t value;
    };
    // The table has 256 entries for each of the 2 × radius + 1 pixels across, and entry i holds i
    // divided by that number, rounded down. Radius 2 gives 5 × 256 = 1280 entries, and the last is
    // 1279 / 5 = 255.
    const Case cases[] = {
        {0, 256, 255, 255}, {2, 1280, 5, 1}, {2, 1280, 1279, 255}, {7, 3840, 14, 0}, {7, 3840, 15, 1},
    };
    TBlurFilterBlitter* blur = Blur(0, 0, 10, 10, 1);
    for (const Case& c : cases) {
        blur->SetRadius(c.radius);
        EXPECT_EQ(blur->GetRadius(), c.radius);
        // Fatal, because the next line indexes the table.
        ASSERT_EQ(blur->GetDivisionTable().size(), c.entries) << c.radius;
        EXPECT_EQ(blur->GetDivisionTable()[c.index], c.value) << c.radius << " at " << c.index;
    }
}

TEST_F(BlurFilterBlitterTest, SameRadiusChangesNothingAndBadOnesAreRefused)
{
    TBlurFilterBlitter* blur = Blur(0, 0, 10, 10, 3);
    // Clears what creation may have left set, so that the flag shows the effect of SetRadius
    // alone.
    blur->ClearDirty();
    blur->SetRadius(3);
    EXPECT_FALSE(blur->IsDirty());
    blur->SetRadius(4);
    EXPECT_TRUE(blur->IsDirty());

    for (int32_t bad : {-1, TBlurFilterBlitter::kMaxRadius + 1}) {
        EXPECT_THROW(blur->SetRadius(bad), std::invalid_argument) << bad;
        // A refused radius leaves the old one and its table in place: 9 × 256 = 2304 entries for
        // radius 4.
        EXPECT_EQ(blur->GetRadius(), 4);
        EXPECT_EQ(blur->GetDivisionTable().size(), 4u * 512 + 256);
    }
    EXPECT_THROW(Blur(0, 0, 5, 5, -3), std::invalid_argument);
}

} // namespace
