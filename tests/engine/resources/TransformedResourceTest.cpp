/*
 * Tests colour images that are computed from another image by turning, scaling, flipping and
 * shifting colour. The fixture owns a resource manager and installs one raster operation set per
 * kind; helpers fill small source images and masks with known patterns and register them, because
 * a transformed image finds its source by name. Making the transformed image settles its size and
 * rejects bad arguments, while loading computes the pixels and, for a source with an alpha
 * channel, a transformed copy of the mask. The tests then compare pixels with values worked out
 * independently and check lock counts, loaded bytes and ownership after loads, unloads, failures
 * and destruction.
 */
#include "engine/resources/TransformedAlpha8DIBRes.h"
#include "engine/resources/TransformedColorDIBRes.h"

#include <gtest/gtest.h>

#include "tests/support/PngFixture.h"

#include <FreeImage.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitImp.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/CompositeVisResource.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/TransformBlit.h"
#include "tests/engine/resources/InMemoryImageArchive.h"

using GFX::TAlpha8DIBRes;
using GFX::TColorDIBRes;
using GFX::TTransformedAlpha8DIBRes;
using GFX::TTransformedColorDIBRes;

namespace {

constexpr uint64_t kMB = 1048576;
// Sources and transformed images share this script by default, because loading fails when the two
// scripts differ.
constexpr const char* kScript = "temple.krc";

using TPattern = std::function<uint32_t(int32_t x, int32_t y)>;

// The pitch counts bytes, not pixels. Widening y and x to ptrdiff_t before multiplying keeps the
// offset out of 32-bit arithmetic, and memcpy reads the four bytes without needing an aligned
// address.
uint32_t PixelAt(const uint8_t* bits, int32_t pitch, int32_t x, int32_t y)
{
    uint32_t value = 0;
    std::memcpy(&value, bits + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(x) * 4, 4);
    return value;
}

// Goes through GetDIB, so the image has to be loaded: on an unloaded one the call throws a
// TFatalException instead of returning a pixel.
uint32_t PixelOf(TColorDIBRes& image, int32_t x, int32_t y)
{
    return PixelAt(image.GetDIB(), image.GetPitch(), x, y);
}

// A mask has one byte per pixel but its rows are padded to a multiple of four bytes, so a row
// starts at y × pitch, not y × width. A mask 6 wide has a pitch of 8.
uint8_t MaskAt(TAlpha8DIBRes& mask, int32_t x, int32_t y)
{
    return mask.GetDIB()[std::ptrdiff_t(y) * mask.GetPitch() + x];
}

class TransformedResourceTest : public ::testing::Test
{
protected:
    TransformedResourceTest() : manager(1024 * kMB, 600 * kMB)
    {
        // Every kind gets a set of its own, since a set carries state such as the hue shift and
        // the pixel count, which one operation must not change for another.
        for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
            GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind), MakeReferenceSet());
    }
    // The body of the destructor runs before the manager member is destroyed, so the operations go
    // first.
    ~TransformedResourceTest() override { GFX::ClearRasterOps(); }

    static std::unique_ptr<GFX::AbstractVectorCFuncsImpl> MakeReferenceSet()
    {
        // Built once and kept until the program ends, so the table pointers handed to each set
        // stay valid for as long as any set lives.
        static const GFX::TPixelLookupTables tables;
        return GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data());
    }

    // A registered colour image of the pattern (loaded: it has no archive to come back from).
    TColorDIBRes& AddColour(const std::string& name, int32_t width, int32_t height, const TPattern& pattern,
                            const std::string& script = kScript)
    {
        auto image = std::make_unique<TColorDIBRes>();
        // Has to come before the first write: it creates the pixels that GetDIB returns and leaves
        // the image loaded.
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t value = pattern(x, y);
                std::memcpy(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch() + x * 4, &value, 4);
            }
        }
        image->SetScriptName(script);
        // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object
        // where it is, so the reference stays good while the manager keeps the image.
        TColorDIBRes& added = *image;
        manager.InsertResource(name, std::move(image), false);
        return added;
    }

    TAlpha8DIBRes& AddMask(const std::string& name, int32_t width, int32_t height,
                           const std::function<uint8_t(int32_t, int32_t)>& pattern)
    {
        auto mask = std::make_unique<TAlpha8DIBRes>();
        mask->SetImageSize(width, height, 8);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                mask->GetDIB()[std::ptrdiff_t(y) * mask->GetPitch() + x] = pattern(x, y);
        }
        mask->SetScriptName(kScript);
        // As in AddColour, the reference is taken while the pointer is still held here, and the
        // caller may use it as long as the manager keeps the mask.
        TAlpha8DIBRes& added = *mask;
        manager.InsertResource(name, std::move(mask), false);
        return added;
    }

    // A transformed image of the script, named "turned", not registered.
    static std::unique_ptr<TTransformedColorDIBRes> Transform(const std::string& source, float rotation, float scale,
                                                              const std::string& flip = "no", float hue = 0.0f,
                                                              int32_t red = 0, int32_t green = 0, int32_t blue = 0)
    {
        auto resource =
            std::make_unique<TTransformedColorDIBRes>(rotation, source, scale, 0.0f, hue, 0.0f, red, green, blue, flip);
        // Name and script are set after construction, so the constructor cannot compare scripts.
        // That check happens in Load, and a test may still change the script before it.
        resource->SetName("turned");
        resource->SetScriptName(kScript);
        return resource;
    }

    // As a fixture member it outlives the locals of a test body, so transformed images held there
    // can still report their bytes and release their copies when they are destroyed.
    GFX::TResManager manager;
};

// Adds the same number, y × 16 + x, to each of the four bytes, so pixels differ as long as x stays
// below 16. Pixel (1, 2) adds 33 = 0x21 and gives 0xA1614131. A swapped row, column or byte
// therefore shows up as a wrong value.
uint32_t Distinct(int32_t x, int32_t y)
{
    return 0x80402010u + uint32_t(y * 16 + x) * 0x01010101u;
}

TEST_F(TransformedResourceTest, WithoutRotationOrScaleTheSourceIsCopiedThenFlipped)
{
    struct Case
    {
        const char* flip;
        bool mirrorX;
        bool mirrorY;
    };
    // Only the exact lower-case words "x", "y" and "xy" mirror. An upper-case "X", the reversed
    // "yx" and the empty string behave like "no" and raise no error.
    const Case cases[] = {
        {"no", false, false}, {"", false, false}, {"X", false, false}, {"yx", false, false},
        {"x", true, false},   {"y", false, true}, {"xy", true, true},
    };
    AddColour("stone", 3, 2, Distinct);
    for (const Case& c : cases) {
        auto turned = Transform("stone", 0.0f, 1.0f, c.flip);
        ASSERT_TRUE(turned->Load());
        ASSERT_EQ(turned->GetWidth(), 3);
        ASSERT_EQ(turned->GetHeight(), 2);
        for (int32_t y = 0; y < 2; ++y) {
            // In a 3 × 2 image a mirrored column x comes from 2 − x and a mirrored row y from 1 −
            // y. With flip "x", pixel (0, 1) must hold Distinct(2, 1) = 0x92523222.
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(PixelOf(*turned, x, y), Distinct(c.mirrorX ? 2 - x : x, c.mirrorY ? 1 - y : y))
                    << "flip \"" << c.flip << "\" at " << x << ", " << y;
        }
        EXPECT_EQ(turned->GetSourceWidth(), 3);
        EXPECT_EQ(turned->GetSourceHeight(), 2);
    }
}

TEST_F(TransformedResourceTest, HueShiftsActOnTheirLowByte)
{
    struct Case
    {
        float hue;
        uint8_t acting;
    };
    // The fraction is dropped and the rest taken modulo 256: 300 − 256 = 44, −30 + 256 = 226, and
    // 90.7 becomes 90.
    const Case cases[] = {{300.0f, 44}, {-30.0f, 226}, {90.7f, 90}};
    const TPattern colours = [](int32_t x, int32_t y) {
        // The largest values are 3 × 60 = 180 for red and 2 × 90 = 180 for green, so neither
        // spills into the neighbouring byte.
        return 0xFF000000u | uint32_t(x * 60) << 16 | uint32_t(y * 90) << 8 | 0x30u;
    };
    AddColour("stone", 4, 3, colours);
    for (const Case& c : cases) {
        auto turned = Transform("stone", 0.0f, 1.0f, "no", c.hue);
        turned->Load();
        // Load leaves its shift set on the shared AdjustHSV operation, which lets the test read
        // the value that really acted.
        EXPECT_EQ(GFX::GetRasterOp(GFX::TRasterOpKind::AdjustHSV).GetHueShift(), c.acting) << c.hue;

        std::vector<uint32_t> expected;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x)
                expected.push_back(colours(x, y));
        }
        // The expected colours come from a separate set run over a plain array, so only the shift
        // and the pixels passed to the operation are under test, not the HSV arithmetic itself.
        const auto reference = MakeReferenceSet();
        reference->SetHueShift(c.acting);
        // 4 × 3 pixels lie in the vector without row padding, so one call covers the image. Shift
        // and count are state of the set and must be in place before AdjustHSV, which changes the
        // array in place.
        reference->SetPixelCount(12);
        reference->AdjustHSV(reinterpret_cast<uint8_t*>(expected.data()));
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(PixelOf(*turned, x, y), expected[std::size_t(y * 4 + x)])
                    << c.hue << " at " << x << ", " << y;
        }
    }
}

TEST_F(TransformedResourceTest, ColourShiftsMustLieWithin255)
{
    struct Case
    {
        int32_t red;
        int32_t green;
        int32_t blue;
        bool accepted;
        uint32_t result; // of the grey 0x80 pixel
    };
    // Both limits, −255 and 255, are still accepted. Sums are clamped per channel: 0x80 + 255
    // gives 0xFF, 0x80 − 255 gives 0, and 0x80 + 16 gives 0x90. The top byte stays 0. One step
    // further, 256 or −256, is refused in whichever channel it occurs.
    const Case cases[] = {
        {255, 0, 0, true, 0x00FF8080u}, {0, -255, 0, true, 0x00800080u}, {-255, 255, 16, true, 0x0000FF90u},
        {256, 0, 0, false, 0},          {0, 0, -256, false, 0},          {0, 300, 0, false, 0},
    };
    AddColour("stone", 2, 2, [](int32_t, int32_t) { return 0x00808080u; });
    for (const Case& c : cases) {
        if (!c.accepted) {
            try {
                // The exception has to come out of making the image; no Load is called for the
                // refused cases.
                Transform("stone", 0.0f, 1.0f, "no", 0.0f, c.red, c.green, c.blue);
                // ADD_FAILURE records the error and goes on, so the remaining cases still run;
                // FAIL would leave the test here.
                ADD_FAILURE() << "accepted " << c.red << ", " << c.green << ", " << c.blue;
            } catch (const ParseException& error) {
                EXPECT_EQ(error.GetMessage(), "Out of bounds Color shift value (<-255 or >255) in Transformedresource");
            }
            continue;
        }
        auto turned = Transform("stone", 0.0f, 1.0f, "no", 0.0f, c.red, c.green, c.blue);
        turned->Load();
        EXPECT_EQ(PixelOf(*turned, 1, 1), c.result) << c.red << ", " << c.green << ", " << c.blue;
    }
}

TEST_F(TransformedResourceTest, DoubleScaleServesEachSourceColumnTwice)
{
    AddColour("stone", 4, 4, Distinct);
    auto turned = Transform("stone", 0.0f, 2.0f);
    // The size is known before any pixel: the centred 5 × 5 box of a 4 × 4 image, doubled and rounded.
    EXPECT_EQ(turned->GetWidth(), 9);
    EXPECT_EQ(turned->GetHeight(), 9);
    // 9 rows of 9 × 4 = 36 bytes, 324 in all. Asking for the size must not load the image, which
    // the next check confirms.
    EXPECT_EQ(turned->MemorySize(), 9u * 36u);
    EXPECT_TRUE(turned->IsUnloaded());
    turned->Load();
    // u = −0.25 + 0.5 x: column 0 lies left of the source and stays transparent black.
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            // Integer division follows u rounded down: x = 1 and 2 give 0.25 and 0.75, both column
            // 0, and x = 8 gives 3.75, column 3. Rows work the same way.
            const uint32_t expected = (x == 0 || y == 0) ? 0u : Distinct((x - 1) / 2, (y - 1) / 2);
            EXPECT_EQ(PixelOf(*turned, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(TransformBlitTest, OnlyPositionsStrictlyInsideTheSourceAreSampled)
{
    // Centres (2, 2) and (4, 4) at scale 2: u = x / 2 exactly, so u is 0 in column 0 and 4 (the
    // source width) in column 8; neither is sampled.
    struct Case
    {
        int32_t bytes;
    };
    const Case cases[] = {{1}, {4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> source(std::size_t(4 * 4 * c.bytes));
        // Every byte of a pixel holds the pixel's index plus 1, so source values run from 1 to 16
        // and a sampled pixel can be mistaken neither for zero nor for the 0xEE filling.
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i / std::size_t(c.bytes) + 1);
        // The buffer is larger than the 9 × 9 target: each row has 48 bytes. What the blit must
        // not touch keeps 0xEE and so reveals a stray write.
        std::vector<uint8_t> target(std::size_t(9 * 12 * 4), 0xEE);
        const int32_t pitch = 12 * 4;
        // Both functions have the same signature, which is what lets the conditional pick one of
        // them.
        const auto blit = c.bytes == 1 ? GFX::TransformBlit8 : GFX::TransformBlitN;
        blit(9, target.data(), 9, pitch, source.data(), 4, 4, 4 * c.bytes, 4.0f, 4.0f, 2.0f, 2.0f, 0.0f, 2.0f);
        for (int32_t y = 0; y < 9; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                // x runs to 11 although the target is 9 wide, so columns 9 to 11 are checked as
                // untouched too. Pixel (3, 5) has u = 1.5 and v = 2.5, hence source column 1, row
                // 2, and the value 2 × 4 + 1 + 1 = 10.
                const bool sampled = x > 0 && x < 8 && y > 0 && y < 8;
                const uint8_t expected = sampled ? static_cast<uint8_t>((y / 2) * 4 + x / 2 + 1) : 0xEE;
                for (int32_t b = 0; b < c.bytes; ++b)
                    ASSERT_EQ(target[std::size_t(y * pitch + x * c.bytes + b)], expected)
                        << c.bytes << " bytes at " << x << ", " << y;
            }
        }
    }
}

TEST_F(TransformedResourceTest, ASourceWithoutAlphaGivesNoAlphaChannel)
{
    AddColour("stone", 10, 10, Distinct);
    auto turned = Transform("stone", 45.0f, 1.0f);
    // A square of side 10 turned by 45° spans about 14.1 pixels, and this larger size is reported
    // before the load.
    EXPECT_GT(turned->GetWidth(), 10);
    turned->Load();
    EXPECT_EQ(turned->GetAlphaName(), "");
    EXPECT_FALSE(turned->HasAlphaChannel());
    EXPECT_EQ(PixelOf(*turned, 0, 0), 0u) << "corners no sample reaches are transparent black";
}

TEST_F(TransformedResourceTest, ASourceWithAlphaGivesATransformedAlphaCopy)
{
    // No source pixel is zero, so further down a nonzero pixel means that it was drawn. The alpha
    // name may be set before a mask of that name is registered.
    AddColour("idol", 6, 4, [](int32_t, int32_t) { return 0x80808080u; }).SetAlphaName("idol_alpha");
    AddMask("idol_alpha", 6, 4, [](int32_t, int32_t) { return uint8_t(0xFF); });
    GFX::TZandrelBlitSurfaceFactory factory;
    auto created = factory.CreateTransformedRes(30.0f, "idol", 1.5f, 0.0f, 0.0f, 0.0f, 0, 0, 0, "x", 7);
    EXPECT_EQ(created->GetFinalValue(), 7);
    EXPECT_TRUE(created->IsUnloaded());
    created->SetScriptName(kScript);
    // The manager takes over ownership in the next step, so the object is reached through this
    // reference from here on.
    TTransformedColorDIBRes& turned = *created;
    manager.InsertResource("turned", std::move(created), false);
    // This call loads the image, which was still unloaded after creation; the pixels and the alpha
    // name below depend on it.
    manager.GetResource("turned", true);

    const std::string alphaName = turned.GetAlphaName();
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix. The
    // rest of the name is left open.
    EXPECT_EQ(alphaName.rfind("transalpha", 0), 0u) << alphaName;
    auto* copy = dynamic_cast<TTransformedAlpha8DIBRes*>(manager.FindResource(alphaName));
    ASSERT_NE(copy, nullptr);
    // The one lock belongs to the loaded colour image and keeps the copy in use.
    EXPECT_EQ(copy->GetLockCount(), 1);
    EXPECT_EQ(copy->GetScriptName(), kScript);
    EXPECT_EQ(copy->GetSourceName(), "idol_alpha");
    ASSERT_EQ(copy->GetWidth(), turned.GetWidth());
    ASSERT_EQ(copy->GetHeight(), turned.GetHeight());
    // The copy covers exactly the pixels the colour image covers.
    int32_t covered = 0;
    for (int32_t y = 0; y < turned.GetHeight(); ++y) {
        for (int32_t x = 0; x < turned.GetWidth(); ++x) {
            const bool drawn = PixelOf(turned, x, y) != 0;
            covered += drawn ? 1 : 0;
            ASSERT_EQ(MaskAt(*copy, x, y), drawn ? 0xFF : 0x00) << x << ", " << y;
        }
    }
    // The source has 6 × 4 = 24 pixels, and scaling by 1.5 in both directions covers about 54, so
    // a result of 24 or fewer would mean that the scale was ignored.
    EXPECT_GT(covered, 24);
    // Computing the pixels may lock the image and its sources for a while, but every one of those
    // locks must be given back by the end of the load.
    EXPECT_EQ(turned.GetLockCount(), 0);
    EXPECT_EQ(manager.GetResource("idol", false).GetLockCount(), 0);
    EXPECT_EQ(manager.GetResource("idol_alpha", false).GetLockCount(), 0);

    // Unloading lets go of the copy's lock and pixels; the next load brings the same copy back, so
    // blit implementations made before keep a live mask.
    const uint32_t sourcesOnly = 6 * 4 * 4 + 8 * 4;
    // The two sources account for 6 × 4 × 4 = 96 bytes of colour and 8 × 4 = 32 of mask, whose
    // rows of 6 are padded to 8: 128 bytes remain once the image and its copy are unloaded.
    turned.Unload();
    EXPECT_EQ(copy->GetLockCount(), 0);
    EXPECT_TRUE(copy->IsUnloaded());
    EXPECT_FALSE(copy->IsDisposable());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), sourcesOnly);
    // The copy is unlocked and unloaded but not marked disposable, so this sweep has to leave it
    // alone. The pointer comparison after it proves that it is the same object and not a new one
    // under the old name.
    manager.GetMemoryBudget().FreeDisposableResources();
    ASSERT_EQ(manager.FindResource(alphaName), copy);
    turned.Load();
    EXPECT_EQ(turned.GetAlphaName(), alphaName);
    EXPECT_EQ(copy->GetLockCount(), 1);
    EXPECT_FALSE(copy->IsUnloaded());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), sourcesOnly + turned.MemorySize() + copy->MemorySize());

    // Another image of the same source makes its own copy.
    auto other = Transform("idol", 30.0f, 1.5f, "x");
    other->Load();
    EXPECT_NE(other->GetAlphaName(), alphaName);
    EXPECT_EQ(other->GetAlphaName().rfind("transalpha", 0), 0u);

    // When an image goes, its copy is left to the manager to delete.
    const std::string otherAlpha = other->GetAlphaName();
    other.reset();
    EXPECT_TRUE(manager.FindResource(otherAlpha)->IsDisposable());
    EXPECT_EQ(manager.FindResource(otherAlpha)->GetLockCount(), 0);
    // Destroying the image only marked its copy disposable and unlocked it. The copy is deleted in
    // this sweep, after which the byte count is back to its value before the second image existed.
    manager.GetMemoryBudget().FreeDisposableResources();
    EXPECT_FALSE(manager.HasResource(otherAlpha));
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), sourcesOnly + turned.MemorySize() + copy->MemorySize());
}

TEST_F(TransformedResourceTest, ASourceOfAnotherScriptIsAParseError)
{
    AddColour("stone", 4, 4, Distinct, "a.krc");
    auto turned = Transform("stone", 10.0f, 1.0f);
    // Replaces the script that Transform has set, so the two differ only when Load compares them.
    turned->SetScriptName("b.krc");
    try {
        turned->Load();
        FAIL() << "no exception";
    } catch (const ParseException& error) {
        EXPECT_EQ(error.GetMessage(), "stone is from a different resource script (a.krc) than the transformed resource "
                                      "turned (b.krc)");
    }
    // The failed load must leave nothing behind: no lock on the source or on the image itself, and
    // no half-loaded state.
    EXPECT_EQ(manager.GetResource("stone", false).GetLockCount(), 0);
    EXPECT_EQ(turned->GetLockCount(), 0);
    EXPECT_TRUE(turned->IsUnloaded());
}

TEST_F(TransformedResourceTest, OnlyImagesOfTheRightKindCanBeTransformed)
{
    AddMask("mask", 4, 4, [](int32_t, int32_t) { return uint8_t(1); });
    auto animation = std::make_unique<GFX::TCompositeVisResource>(0);
    manager.InsertResource("walk", std::move(animation), false);
    struct Case
    {
        const char* source;
        std::string message;
    };
    // Neither rotation nor scale is asked for, so the kind of the source is checked even when it
    // would only be copied. As with the colour shifts, making the image already throws.
    const Case cases[] = {
        {"mask", "Transformation source mask is no colour image and cannot be transformed"},
        {"walk", "Transformation source walk is no colour image and cannot be transformed"},
    };
    for (const Case& c : cases) {
        try {
            Transform(c.source, 0.0f, 1.0f);
            ADD_FAILURE() << c.source;
        } catch (const ParseException& error) {
            EXPECT_EQ(error.GetMessage(), c.message);
        }
    }
}

TEST_F(TransformedResourceTest, LoadsUnloadsAndDestructionAreCounted)
{
    AddColour("stone", 5, 3, Distinct);
    // The source is loaded and counted already, so all later checks are made relative to this
    // value.
    const uint32_t before = manager.GetMemoryBudget().GetLoadedBytes();
    auto turned = Transform("stone", 90.0f, 1.0f);
    const uint32_t size = turned->MemorySize();
    EXPECT_GT(size, 0u);
    turned->Load();
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before + size);
    turned->Load();
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before + size)
        << "a second load computes again, counted once";
    turned->Unload();
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before);
    // Both accessors must refuse with the same message.
    for (const auto& call : std::vector<std::function<void()>>{[&] { turned->GetDIB(); }, [&] { turned->GetBits(); }}) {
        try {
            call();
            ADD_FAILURE() << "pixels of an unloaded image";
        } catch (const TFatalException& error) {
            EXPECT_EQ(error.GetMessage(), "GetDIB called on disposed resource");
        }
    }
    EXPECT_TRUE(turned->EnsureLoaded());
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before + size);
    // Destroying a loaded image gives its bytes back without an Unload call before it.
    turned.reset();
    EXPECT_EQ(manager.GetMemoryBudget().GetLoadedBytes(), before);
}

TEST_F(TransformedResourceTest, TheFactoryMakesImagesAndRegistersAlphaChannelsUnderTheirWholeName)
{
    resourcetest::TInMemoryImageArchive archive;
    archive.Add("ui/gems/ruby.png", 4, 4, 32, 0x40);
    archive.Add("ui/gems/ruby_alpha.png", 4, 4, 8, 0x80);
    GFX::TZandrelBlitSurfaceFactory factory;

    // The caller receives an unregistered, unloaded image that already knows its size from the
    // archive.
    const auto colour = factory.CreateColorRes("ui/gems/ruby.png", &archive);
    EXPECT_TRUE(colour->IsUnloaded());
    EXPECT_EQ(colour->GetWidth(), 4);
    EXPECT_FALSE(manager.HasResource("ui/gems/ruby.png")) << "colour images are registered by their maker";

    // The mask is handled differently from the colour image: the manager owns it, it is registered
    // and loaded at once, and the caller gets only a reference.
    TAlpha8DIBRes& alpha = factory.CreateAlphaRes("ui/gems/ruby_alpha.png", 2, "gems.krc", &archive);
    EXPECT_EQ(manager.FindResource("ui/gems/ruby_alpha.png"), &alpha);
    // The key is the whole path, so masks with the same file name in different folders do not
    // collide.
    EXPECT_FALSE(manager.HasResource("ruby_alpha.png"));
    EXPECT_EQ(alpha.GetPriority(), 2);
    EXPECT_EQ(alpha.GetScriptName(), "gems.krc");
    EXPECT_FALSE(alpha.IsUnloaded());
    colour->SetAlphaName("ui/gems/ruby_alpha.png");
    EXPECT_EQ(colour->FindAlphaSource(), &alpha);
}

// A 30° turn of a small picture with a soft-edged mask, its hue turned by 90°, drawn over a chequer
// board: compared with the stored picture pixel by pixel. MARROWDALE_UPDATE_FIXTURES=1 stores it anew.
TEST_F(TransformedResourceTest, ARotatedHueShiftedImageDrawsAsStored)
{
    constexpr int32_t kWidth = 24;
    constexpr int32_t kHeight = 16;
    // All channels stay within a byte over the 24 × 16 pixels: red ends at 60 + 23 × 8 = 244,
    // green at 40 + 15 × 12 = 220, and blue falls to 200 − 23 × 6 = 62.
    AddColour("leaf", kWidth, kHeight, [](int32_t x, int32_t y) {
        return 0xFF000000u | uint32_t(60 + x * 8) << 16 | uint32_t(40 + y * 12) << 8 | uint32_t(200 - x * 6);
    }).SetAlphaName("leaf_alpha");
    AddMask("leaf_alpha", kWidth, kHeight, [](int32_t x, int32_t y) {
        // Adding 0.5 measures from the pixel centre, and dividing by half the size maps the
        // picture to −1 to 1, so the mask is an ellipse. Pixel (12, 8) lies near the centre and
        // gets 255, pixel (1, 8) has a distance of about 0.77 and gets 128, and corner (0, 0) has
        // about 1.8 and gets 0.
        const float dx = (float(x) + 0.5f - kWidth / 2.0f) / (kWidth / 2.0f);
        const float dy = (float(y) + 0.5f - kHeight / 2.0f) / (kHeight / 2.0f);
        const float distance = dx * dx + dy * dy;
        return uint8_t(distance < 0.6f ? 255 : (distance < 1.0f ? 128 : 0));
    });
    auto created = Transform("leaf", 30.0f, 1.25f, "no", 90.0f);
    TTransformedColorDIBRes& turned = *created;
    manager.InsertResource("turned", std::move(created), false);

    constexpr int32_t kSize = 48;
    GFX::TMemoryBlitSurface surface(kSize, kSize);
    for (int32_t y = 0; y < kSize; ++y) {
        // Squares of 8 pixels: (0, 0) is dark and (8, 0) light. Two tones behind the picture make
        // the half-transparent edge visible in the comparison.
        for (int32_t x = 0; x < kSize; ++x)
            surface.SetPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? 0x00303030u : 0x00A0A0A0u);
    }
    const auto imp = turned.CreateBlitImp(surface, 0);
    // The alpha name is filled in by loading, which CreateBlitImp has triggered. Without a mask
    // the drawing would not exercise the soft edge, so the test stops here.
    ASSERT_FALSE(turned.GetAlphaName().empty());
    imp->Blit(surface.GetRect(), {(kSize - turned.GetWidth()) / 2, (kSize - turned.GetHeight()) / 2}, 1.0f);

    testsupport::ExpectMatchesPngFixture(std::string(MARROWDALE_TEST_FIXTURES) + "/transformed-rotated-hue.png", kSize,
                                         kSize, [&surface](int32_t x, int32_t y) { return surface.GetPixel(x, y); });
}

} // namespace
