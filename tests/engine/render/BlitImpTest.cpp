/*
 * Compares the blit code with pixels that the tests work out themselves. The fixture paints the
 * surface with a pattern that depends on the position, the fake image supplies predictable bytes
 * and counts loads, locks and use stamps, and Expected with Blend redoes the integer arithmetic
 * for one pixel. A test blits and then looks at the pixels, the counters and the dirty tiles. The
 * pixel routines are global: SetUp installs them and TearDown clears them, so blits belong between
 * the two.
 */
#include "engine/render/BlendBlitImp.h"
#include "engine/render/BlitMode.h"
#include "engine/render/BlitRows.h"
#include "engine/render/BlitSource.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIB32ToDIB32Imp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "tests/engine/render/BlitterTestHelpers.h"

// The blit implementation checked pixel by pixel against the routines' own arithmetic (reference
// set: byte 3 is touched only by the plain copy), at the surface edges, with locks and dirty tiles.

using GFX::TBlitMode;
using GFX::TMyPoint;
using GFX::TMyRect;

namespace {

constexpr int32_t kSurfaceWidth = 30;
constexpr int32_t kSurfaceHeight = 28;

// An image in plain memory that counts its loads and locks like a resource.
class TFakeSource : public GFX::TBlitSource
{
public:
    // The pitch is the row length rounded up to a multiple of 4 bytes. A mask 7 pixels wide at one
    // byte each gets a pitch of 8, while the same width at four bytes gives 28 with no padding.
    TFakeSource(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t seed)
        : m_width(width), m_height(height), m_pitch((width * bytesPerPixel + 3) / 4 * 4),
          m_pixels(std::size_t(m_pitch) * std::size_t(height))
    {
        // With seed 1 the first bytes are 11, 48 and 85. As 37 is odd, the sequence repeats only
        // after 256 bytes, so a pixel fetched from the wrong place in these small images shows up.
        // Another seed shifts the values.
        for (std::size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = static_cast<uint8_t>((i * 37 + std::size_t(seed) * 11) % 256);
    }

    bool IsUnloaded() const override { return m_unloaded; }
    bool Load() override
    {
        m_unloaded = false;
        ++loads;
        return true;
    }
    // Locking counts as a use as well, so one lock adds one stamp. The highest count is kept
    // because the current one is back at 0 by the time a test can look.
    void LockForBlit() override
    {
        ++lockCount;
        ++stamps;
        maxLockCount = std::max(maxLockCount, lockCount);
    }
    // An unlock without a lock leaves the count at 0 instead of going negative.
    void UnlockForBlit() override
    {
        if (lockCount > 0)
            --lockCount;
    }
    void StampUseTime() override { ++stamps; }
    // Throws until Load has run, so a blit that forgets to load the image fails the test instead
    // of drawing.
    uint8_t* GetDIB() override
    {
        if (m_unloaded)
            throw TGeneralException("GetDIB called on disposed resource");
        return m_pixels.data();
    }
    int32_t GetWidth() const override { return m_width; }
    int32_t GetHeight() const override { return m_height; }
    int32_t GetPitch() const override { return m_pitch; }
    GFX::TBlitSource* FindAlphaSource() override { return alphaSource; }

    // Reads the bytes directly, without loading or locking, so that working out the expected
    // pixels does not disturb the counters. The coordinates are not checked; callers stay inside
    // the image.
    const uint8_t* Pixel(int32_t x, int32_t y, int32_t bytesPerPixel) const
    {
        return m_pixels.data() + std::size_t(y) * std::size_t(m_pitch) + std::size_t(x * bytesPerPixel);
    }
    void Unload() { m_unloaded = true; }

    int loads = 0;
    int lockCount = 0;
    int maxLockCount = 0;
    int stamps = 0;
    // Not owned. It stays null unless a cross-fade test attaches a mask, which then has to outlive
    // the blit.
    GFX::TBlitSource* alphaSource = nullptr;

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_pitch;
    std::vector<uint8_t> m_pixels;
    // Starts as unloaded, so the first blit has to call Load.
    bool m_unloaded = true;
};

// Gives each channel its own dependence on the position, and a fixed top byte that reveals a
// routine touching byte 3. At (3, 4) the channels are 73, 92 and 224, which makes 0x5A495CE0.
uint32_t SurfacePattern(int32_t x, int32_t y)
{
    return 0x5A000000u | uint32_t((x * 7 + y * 13) % 256) << 16 | uint32_t((x * 29 + 5) % 256) << 8 |
           uint32_t((y * 31 + 100) % 256);
}

// Moves d towards s by m/256, so a weight of 256 gives s exactly but 255 falls just short: d 0, s
// 255, m 255 gives 254. Going down, d 200, s 100, m 128 gives 150.
uint8_t Blend(int d, int s, int m)
{
    return static_cast<uint8_t>(d + (((s - d) * m) >> 8));
}

class BlitImpTest : public ::testing::Test
{
protected:
    // Also called directly by tests that loop over cases, to repaint the surface between them. The
    // tile map is cleared after painting, so a tile found dirty later was marked by the blit.
    void SetUp() override
    {
        blittertest::InstallReferencePixelRoutines();
        for (int32_t y = 0; y < kSurfaceHeight; ++y)
            for (int32_t x = 0; x < kSurfaceWidth; ++x)
                surface.SetPixel(x, y, SurfacePattern(x, y));
        surface.GetDirtyTileMap().Clear();
    }
    void TearDown() override { GFX::ClearRasterOps(); }

    GFX::TMemoryBlitSurface surface{kSurfaceWidth, kSurfaceHeight};
    TFakeSource source{7, 5, 4, 1};
    // Same size as the colour image but one byte per pixel, so a pixel's mask value has the same x
    // and y.
    TFakeSource alpha{7, 5, 1, 2};
};

// The expected pixel after one blit of `mode` at `opacity`, for a target pixel that the blit covers.
uint32_t Expected(TBlitMode mode, bool withAlpha, float opacity, uint32_t below, const uint8_t* s, uint8_t m)
{
    // Splits the pixel with the lowest byte first. Byte 3 sits in d[3] and passes through
    // unchanged in the branches that loop over three channels.
    uint8_t d[4] = {uint8_t(below), uint8_t(below >> 8), uint8_t(below >> 16), uint8_t(below >> 24)};
    switch (static_cast<int32_t>(mode)) {
    case -1:
        if (withAlpha) {
            // The mask value is scaled by the opacity in 256ths: mask 200 at opacity 0.5 becomes
            // 200 * 128 >> 8, which is 100. At full opacity the mask is used as it is.
            const int w = opacity == 1.0f ? m : ((m * int(opacity * 256.0f)) >> 8) & 0xFF;
            for (int c = 0; c < 3; ++c)
                d[c] = Blend(d[c], s[c], w);
        } else if (opacity == 1.0f) {
            std::copy(s, s + 4, d);
        } else {
            // Without a mask the opacity is scaled by 255, not 256, so 0.5 gives a weight of 127
            // here against 128 in the masked branch. Opacity 0 gives weight 0 and leaves the pixel
            // alone.
            for (int c = 0; c < 3; ++c)
                d[c] = Blend(d[c], s[c], int(opacity * 255.0f));
        }
        break;
    case 12:
        // The sum stops at 255 instead of wrapping: 200 + 100 gives 255. An opacity of 0.999
        // becomes 254, so a source value of 100 adds 99. The alpha image plays no part in this
        // mode.
        for (int c = 0; c < 3; ++c)
            d[c] = opacity == 1.0f ? uint8_t(std::min(d[c] + s[c], 255))
                                   : uint8_t(std::min(d[c] + ((s[c] * int(opacity * 255.0f)) >> 8), 255));
        break;
    case 14:
        // The shift by 8 makes the product slightly darker than a true multiply: 255 with 255
        // gives 254. Opacity is not used, so the case with 0.3 expects the same pixels as the one
        // with 1.0.
        for (int c = 0; c < 3; ++c)
            d[c] = uint8_t((s[c] * d[c]) >> 8);
        break;
    // A mode value without a routine, such as 7 in the table below, must leave the pixel as it
    // was.
    default:
        break;
    }
    return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
}

TEST_F(BlitImpTest, EveryModeOpacityAndEdgeMatchesTheRoutinesArithmetic)
{
    struct Case
    {
        int32_t mode;
        bool withAlpha;
        float opacity;
        TMyPoint position;
        TMyRect clip;
    };
    // Reaches far beyond the surface on all sides, so the blit itself has to clip to the surface.
    const TMyRect all(-100, -100, 300, 300);
    const Case cases[] = {
        {-1, false, 1.0f, {3, 4}, all},
        {-1, false, 0.5f, {3, 4}, all},
        {-1, false, 0.0f, {3, 4}, all},
        {-1, true, 1.0f, {3, 4}, all},
        {-1, true, 0.5f, {3, 4}, all},
        {12, false, 1.0f, {3, 4}, all},
        {12, false, 0.999f, {3, 4}, all},
        {12, true, 0.25f, {3, 4}, all},
        {14, false, 1.0f, {3, 4}, all},
        {14, false, 0.3f, {3, 4}, all},
        {7, false, 1.0f, {3, 4}, all},
        // Hanging over each edge of the surface.
        {-1, false, 1.0f, {-3, -2}, all},
        {-1, true, 0.5f, {kSurfaceWidth - 4, kSurfaceHeight - 2}, all},
        {12, false, 1.0f, {kSurfaceWidth - 2, -3}, all},
        {14, false, 1.0f, {-5, kSurfaceHeight - 1}, all},
        {-1, false, 0.75f, {-6, -4}, all},
        // A clip smaller than the source, and a clip larger than the source on the surface.
        {-1, true, 1.0f, {3, 4}, TMyRect(5, 5, 3, 2)},
        {12, false, 1.0f, {10, 10}, TMyRect(0, 0, kSurfaceWidth, kSurfaceHeight)},
        {-1, false, 1.0f, {10, 10}, TMyRect(12, 8, 20, 20)},
    };
    for (const Case& c : cases) {
        SetUp();
        const TBlitMode mode = static_cast<TBlitMode>(c.mode);
        GFX::TDIB32ToDIB32Imp imp(mode, surface, source, c.withAlpha ? &alpha : nullptr);
        imp.Blit(c.clip, c.position, c.opacity);
        // The blit may change only what lies in the clip, the surface and the image at once. At
        // position (-3, -2) the 7 by 5 image covers columns 0 to 3 and rows 0 to 2.
        const TMyRect covered = GFX::IntersectRects(GFX::IntersectRects(c.clip, surface.GetRect()),
                                                    TMyRect(c.position, source.GetWidth(), source.GetHeight()));
        for (int32_t y = 0; y < kSurfaceHeight; ++y) {
            for (int32_t x = 0; x < kSurfaceWidth; ++x) {
                const bool inside = x >= covered.origin.x && x < covered.origin.x + covered.width &&
                                    y >= covered.origin.y && y < covered.origin.y + covered.height;
                uint32_t want = SurfacePattern(x, y);
                if (inside) {
                    // Back to image coordinates: with the image at x = -3, surface column 0 shows
                    // image column 3.
                    const int32_t sx = x - c.position.x;
                    const int32_t sy = y - c.position.y;
                    want =
                        Expected(mode, c.withAlpha, c.opacity, want, source.Pixel(sx, sy, 4), *alpha.Pixel(sx, sy, 1));
                }
                ASSERT_EQ(surface.GetPixel(x, y), want)
                    << "mode " << c.mode << " alpha " << c.withAlpha << " opacity " << c.opacity << " at (" << x << ", "
                    << y << ") position (" << c.position.x << ", " << c.position.y << ")";
            }
        }
        EXPECT_EQ(source.lockCount, 0);
        EXPECT_EQ(alpha.lockCount, 0);
        // The image is locked exactly once at a time, and the area is marked dirty, even where no
        // pixel changes, as with opacity 0 or mode 7.
        EXPECT_EQ(source.maxLockCount, 1);
        EXPECT_TRUE(surface.GetDirtyTileMap().IsAnyDirty());
        // The tiles are 25 pixels wide and high, so an image placed at (26, 26) must mark tile (1,
        // 1).
        EXPECT_TRUE(surface.GetDirtyTileMap().IsTileDirty(covered.origin.x / 25, covered.origin.y / 25));
        // SetUp does not touch the two images, so fresh ones are assigned here; otherwise the
        // highest lock count would carry over and the images would already be loaded.
        source = TFakeSource{7, 5, 4, 1};
        alpha = TFakeSource{7, 5, 1, 2};
    }
}

TEST_F(BlitImpTest, RoutineParametersFollowOpacity)
{
    GFX::TDIB32ToDIB32Imp masked(TBlitMode::Normal, surface, source, &alpha);
    masked.Blit(surface.GetRect(), {0, 0}, 0.5f);
    // The routine keeps the parameters of the last row it was given: 0.5 * 256 is 128, and the row
    // is as wide as the image, 7 pixels.
    EXPECT_EQ(GFX::GetRasterOp(GFX::TRasterOpKind::BlendMaskedOpacity).GetOpacity(), 128);
    EXPECT_EQ(GFX::GetRasterOp(GFX::TRasterOpKind::BlendMaskedOpacity).GetPixelCount(), 7);

    // Opacities outside 0..1 are held at the ends instead of wrapping around.
    masked.Blit(surface.GetRect(), {0, 0}, 1.5f);
    // Unclamped, 1.5 would come out as 384 and -0.5 as -128.
    EXPECT_EQ(GFX::GetRasterOp(GFX::TRasterOpKind::BlendMaskedOpacity).GetOpacity(), 256);
    masked.Blit(surface.GetRect(), {0, 0}, -0.5f);
    EXPECT_EQ(GFX::GetRasterOp(GFX::TRasterOpKind::BlendMaskedOpacity).GetOpacity(), 0);
}

TEST_F(BlitImpTest, AClipOutsideTheSurfaceTouchesNothing)
{
    struct Case
    {
        TMyRect clip;
        TMyPoint position;
    };
    // An x equal to the width is the first column past the right edge, so the first case sits just
    // outside.
    const Case cases[] = {
        {TMyRect(kSurfaceWidth, 0, 10, 10), {kSurfaceWidth, 0}},
        {TMyRect(-20, -20, 10, 10), {-20, -20}},
        {TMyRect(0, 0, 0, 10), {0, 0}},
        // The clip is on the surface but the source lies elsewhere.
        {TMyRect(0, 0, 5, 5), {20, 20}},
    };
    for (const Case& c : cases) {
        GFX::TDIB32ToDIB32Imp imp(TBlitMode::Normal, surface, source, &alpha);
        imp.Blit(c.clip, c.position, 1.0f);
        EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());
        // An image that ends up invisible must not be loaded, locked or stamped as used.
        EXPECT_EQ(source.loads, 0);
        EXPECT_EQ(source.stamps, 0);
        EXPECT_EQ(source.maxLockCount, 0);
        EXPECT_EQ(surface.GetPixel(0, 0), SurfacePattern(0, 0));
    }
}

TEST_F(BlitImpTest, LoadsAnUnloadedSourceAndKeepsItLockedOnlyWhileDrawing)
{
    GFX::TDIB32ToDIB32Imp imp(TBlitMode::Normal, surface, source, &alpha);
    imp.Blit(surface.GetRect(), {0, 0}, 1.0f);
    EXPECT_EQ(source.loads, 1);
    EXPECT_EQ(alpha.loads, 1);
    imp.Blit(surface.GetRect(), {0, 0}, 1.0f);
    EXPECT_EQ(source.loads, 1);
    EXPECT_EQ(source.lockCount, 0);
    EXPECT_EQ(alpha.lockCount, 0);
    // Two blits give two stamps, both from the lock, so the blit adds no stamp of its own. The
    // image stays loaded after the first blit, which is why loads remains at 1.
    EXPECT_EQ(source.stamps, 2);
}

TEST_F(BlitImpTest, NeedsBackground)
{
    struct Case
    {
        TBlitMode mode;
        bool withAlpha;
        bool expected;
    };
    // Normal without an alpha image can replace what lies below, while the other combinations mix
    // with it. The question takes no opacity, so the answer rests on the mode and the alpha image.
    const Case cases[] = {
        {TBlitMode::Normal, false, false},   {TBlitMode::Normal, true, true},   {TBlitMode::Additive, false, true},
        {TBlitMode::HardLight, false, true}, {TBlitMode::Additive, true, true},
    };
    for (const Case& c : cases) {
        GFX::TDIB32ToDIB32Imp imp(c.mode, surface, source, c.withAlpha ? &alpha : nullptr);
        EXPECT_EQ(imp.NeedsBackground(), c.expected) << GFX::GetBlitModeWord(c.mode) << " " << c.withAlpha;
    }
}

TEST_F(BlitImpTest, BlitCentredMovesThePointAndMarksNothing)
{
    TFakeSource small{5, 4, 4, 3};
    TFakeSource smallAlpha{5, 4, 1, 4};
    GFX::TDIB32ToDIB32Imp imp(TBlitMode::Normal, surface, small, &smallAlpha);
    TMyPoint point(10, 10);
    imp.BlitCentred(point, nullptr);
    // The point goes in as the centre and comes back as the top left corner, half the size less in
    // integer division: 10 - 5 / 2 and 10 - 4 / 2 both give 8.
    EXPECT_EQ(point, TMyPoint(8, 8));
    EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());
    EXPECT_EQ(surface.GetPixel(8, 8), Expected(TBlitMode::Normal, true, 1.0f, SurfacePattern(8, 8),
                                               small.Pixel(0, 0, 4), *smallAlpha.Pixel(0, 0, 1)));
    // The image covers columns 8 to 12 and rows 8 to 11, so these two points are its direct
    // neighbours to the left and right.
    EXPECT_EQ(surface.GetPixel(7, 8), SurfacePattern(7, 8));
    EXPECT_EQ(surface.GetPixel(13, 11), SurfacePattern(13, 11));
    EXPECT_EQ(small.lockCount, 0);
    EXPECT_EQ(smallAlpha.lockCount, 0);

    // Additive into a separate buffer of the surface's pitch leaves the surface alone.
    std::vector<uint32_t> buffer(std::size_t(kSurfaceWidth) * kSurfaceHeight, 0x00010203u);
    GFX::TDIB32ToDIB32Imp additive(TBlitMode::Additive, surface, small, nullptr);
    TMyPoint corner(1, 1);
    additive.BlitCentred(corner, reinterpret_cast<uint8_t*>(buffer.data()));
    EXPECT_EQ(corner, TMyPoint(-1, -1));
    // The corner moved from (1, 1) to (-1, -1), so the first row and column are cut off and image
    // pixel (1, 1) lands at the start of the buffer.
    EXPECT_EQ(buffer[0], Expected(TBlitMode::Additive, false, 1.0f, 0x00010203u, small.Pixel(1, 1, 4), 0));
    EXPECT_EQ(surface.GetPixel(0, 0), SurfacePattern(0, 0));

    // Normal mode without an alpha image has nothing to draw through.
    GFX::TDIB32ToDIB32Imp unmasked(TBlitMode::Normal, surface, small, nullptr);
    TMyPoint centre(10, 10);
    unmasked.BlitCentred(centre, nullptr);
    // The surface was not repainted in between, so the pixel still has to hold the result of the
    // first blit.
    EXPECT_EQ(surface.GetPixel(8, 8), Expected(TBlitMode::Normal, true, 1.0f, SurfacePattern(8, 8),
                                               small.Pixel(0, 0, 4), *smallAlpha.Pixel(0, 0, 1)));
}

TEST_F(BlitImpTest, CopyRect32ClipsToBothBuffers)
{
    struct Case
    {
        TMyRect rect;
        TMyPoint offset;
    };
    // The rectangle is in target coordinates and the offset says where the source's first pixel
    // lands. With offset (-2, -3) the three source rows all lie above the target, so nothing is
    // copied; with (4, 3) a 2 by 2 corner remains.
    const Case cases[] = {
        {TMyRect(0, 0, 6, 5), {0, 0}},   {TMyRect(-3, -3, 20, 20), {2, 1}}, {TMyRect(0, 0, 6, 5), {-2, -3}},
        {TMyRect(4, 3, 10, 10), {4, 3}}, {TMyRect(0, 0, 6, 5), {10, 10}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> from(4 * 3);
        // Numbering the pixels makes a copy from the wrong row or column visible; the untouched
        // target keeps 0x11111111.
        for (std::size_t i = 0; i < from.size(); ++i)
            from[i] = 0xAB000000u + uint32_t(i);
        std::vector<uint32_t> to(6 * 5, 0x11111111u);
        GFX::CopyRect32(reinterpret_cast<const uint8_t*>(from.data()), reinterpret_cast<uint8_t*>(to.data()), {4, 3},
                        {6, 5}, c.rect, c.offset);
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                const int32_t sx = x - c.offset.x;
                const int32_t sy = y - c.offset.y;
                const bool inRect = x >= c.rect.origin.x && x < c.rect.origin.x + c.rect.width &&
                                    y >= c.rect.origin.y && y < c.rect.origin.y + c.rect.height;
                const bool inSource = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
                const uint32_t want = inRect && inSource ? from[std::size_t(sy * 4 + sx)] : 0x11111111u;
                EXPECT_EQ(to[std::size_t(y * 6 + x)], want) << x << ", " << y;
            }
        }
    }
}

TEST(BlitModeTest, WordsAndValues)
{
    struct Case
    {
        const char* word;
        int32_t value;
    };
    const Case cases[] = {{"normal", -1}, {"additive", 12}, {"hardlight", 14}};
    for (const Case& c : cases) {
        ASSERT_TRUE(GFX::ParseBlitMode(c.word).has_value());
        EXPECT_EQ(static_cast<int32_t>(*GFX::ParseBlitMode(c.word)), c.value);
        EXPECT_STREQ(GFX::GetBlitModeWord(static_cast<TBlitMode>(c.value)), c.word);
    }
    // The words must match exactly, so a capital letter, a shortened word or a trailing space is
    // refused with an empty optional.
    for (const char* bad : {"Normal", "", "add", "hardlight "})
        EXPECT_FALSE(GFX::ParseBlitMode(bad).has_value()) << bad;
    EXPECT_STREQ(GFX::GetBlitModeWord(static_cast<TBlitMode>(3)), "");
}

TEST_F(BlitImpTest, CrossFadeMixesByTheFactor)
{
    struct Case
    {
        float factor;
        bool masks;
        TMyPoint position;
    };
    const Case cases[] = {
        {1.0f, false, {3, 4}}, {0.0f, false, {3, 4}},  {0.5f, false, {3, 4}},
        {0.25f, true, {3, 4}}, {1.0f, true, {-2, -1}}, {0.7f, false, {kSurfaceWidth - 3, kSurfaceHeight - 2}},
    };
    for (const Case& c : cases) {
        SetUp();
        TFakeSource a{7, 5, 4, 5};
        TFakeSource b{7, 5, 4, 6};
        TFakeSource maskA{7, 5, 1, 7};
        TFakeSource maskB{7, 5, 1, 8};
        if (c.masks) {
            a.alphaSource = &maskA;
            b.alphaSource = &maskB;
        }
        a.LockForBlit(); // held by someone else during the blit
        GFX::TBlendBlitImp imp(surface, a, nullptr, b, nullptr, c.factor);
        // The opacity of 0.1 does not enter the expected pixels below; the result of a cross-fade
        // depends on the factor alone.
        imp.Blit(TMyRect(-50, -50, 200, 200), c.position, 0.1f);
        // The two weights add up to 256. A factor of 0.7 gives 179 for the first image and 77 for
        // the second, so equal colours in both come out unchanged.
        const int f = int(c.factor * 256.0f);
        const TMyRect covered = GFX::IntersectRects(surface.GetRect(), TMyRect(c.position, 7, 5));
        for (int32_t y = 0; y < kSurfaceHeight; ++y) {
            for (int32_t x = 0; x < kSurfaceWidth; ++x) {
                const bool inside = x >= covered.origin.x && x < covered.origin.x + covered.width &&
                                    y >= covered.origin.y && y < covered.origin.y + covered.height;
                const uint32_t below = SurfacePattern(x, y);
                uint32_t want = below;
                if (inside) {
                    const int32_t sx = x - c.position.x;
                    const int32_t sy = y - c.position.y;
                    const uint8_t* pa = a.Pixel(sx, sy, 4);
                    const uint8_t* pb = b.Pixel(sx, sy, 4);
                    // Byte 3 stays that of the surface, even at factor 1.0, where the colours are
                    // those of the first image.
                    want &= 0xFF000000u;
                    // The masks are mixed with the same weights as the colours: values 200 and 100
                    // at factor 0.25 give (200 * 64 + 100 * 192) >> 8, which is 125. The result is
                    // used only when the case has masks.
                    const int w = ((*maskA.Pixel(sx, sy, 1) * f + *maskB.Pixel(sx, sy, 1) * (256 - f)) >> 8) & 0xFF;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int v = ((pa[ch] * f + pb[ch] * (256 - f)) >> 8) & 0xFF;
                        const int d = int((below >> (8 * ch)) & 0xFF);
                        want |= uint32_t(c.masks ? Blend(d, v, w) : uint8_t(v)) << (8 * ch);
                    }
                }
                ASSERT_EQ(surface.GetPixel(x, y), want)
                    << "factor " << c.factor << " masks " << c.masks << " at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(a.lockCount, 1) << "a lock held elsewhere stays";
        EXPECT_EQ(b.lockCount, 0);
        EXPECT_EQ(maskA.lockCount, 0);
        EXPECT_EQ(maskB.lockCount, 0);
        EXPECT_EQ(b.loads, 1);
        // A mask that was not attached to its image must not be loaded.
        EXPECT_EQ(maskA.loads, c.masks ? 1 : 0);
        EXPECT_TRUE(surface.GetDirtyTileMap().IsAnyDirty());
    }
}

TEST_F(BlitImpTest, CrossFadeWithOneMaskOrOutsideDrawsNothing)
{
    TFakeSource a{7, 5, 4, 5};
    TFakeSource b{7, 5, 4, 6};
    TFakeSource maskA{7, 5, 1, 7};
    a.alphaSource = &maskA;
    GFX::TBlendBlitImp imp(surface, a, nullptr, b, nullptr, 0.5f);
    // Only the first image has a mask. The blit then draws nothing, and it still has to release
    // the locks on its way out.
    imp.Blit(surface.GetRect(), {0, 0}, 1.0f);
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(surface.GetPixel(x, 0), SurfacePattern(x, 0));
    EXPECT_EQ(a.lockCount, 0);
    EXPECT_EQ(maskA.lockCount, 0);

    // Cleared so that the last check speaks for the second blit alone, which starts one column
    // past the right edge.
    surface.GetDirtyTileMap().Clear();
    imp.Blit(surface.GetRect(), {kSurfaceWidth, 0}, 1.0f);
    EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());
}

TEST_F(BlitImpTest, CrossFadeNeedsBackgroundWhenEitherImplementationDoes)
{
    TFakeSource a{7, 5, 4, 5};
    TFakeSource b{7, 5, 4, 6};
    const auto plain = GFX::MakeDIB32ToDIB32Imp(TBlitMode::Normal, surface, a, nullptr);
    const auto additive = GFX::MakeDIB32ToDIB32Imp(TBlitMode::Additive, surface, b, nullptr);
    EXPECT_FALSE(GFX::TBlendBlitImp(surface, a, plain, b, plain, 0.5f).NeedsBackground());
    EXPECT_TRUE(GFX::TBlendBlitImp(surface, a, plain, b, additive, 0.5f).NeedsBackground());
    // One implementation that needs the background is enough, even when the other is null.
    EXPECT_TRUE(GFX::TBlendBlitImp(surface, a, additive, b, nullptr, 0.5f).NeedsBackground());
}

} // namespace
