/*
 * Tests image resources by themselves: their order of eviction, loading and unloading, byte
 * accounting, alpha channels and drawing. The fixture registers a fake manager as the service that
 * resources report to, so that every counted byte and name lookup can be read directly, and an
 * in-memory archive supplies images of known size and fill while counting reads. Tests that draw
 * install the raster operations first, make a blit implementation for a surface and check the
 * resulting pixels. The resource time stamp, the service and the raster operations are global, so
 * they are set or cleared around each fixture test.
 */
#include "engine/resources/VisResource.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/BlitSurfaceRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/ImageArchive.h"
#include "engine/resources/ResourceManagerLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIB32ToDIB32Imp.h"
#include "engine/render/PixelLookupTables.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/VectorCFuncsSets.h"
#include "tests/engine/resources/InMemoryImageArchive.h"

// Image resources against a stand-in for the resource manager (loaded bytes and registry) and an
// in-memory archive.

using GFX::TAlpha8DIBRes;
using GFX::TColorDIBRes;
using GFX::TVisResource;

namespace {

// The registry holds plain pointers and owns nothing. A test that fills it by hand has to keep the
// resources alive for as long as they may be looked up.
class TFakeManager : public GFX::TResourceManagerLink
{
public:
    void AddLoadedBytes(uint32_t bytes) override { loadedBytes += bytes; }
    void SubtractLoadedBytes(uint32_t bytes) override { loadedBytes -= bytes; }
    TVisResource* FindResource(const std::string& name) override
    {
        // Counts failed lookups as well, so a test can prove that a name was not looked up at all.
        ++lookups;
        const auto found = registry.find(name);
        return found != registry.end() ? found->second : nullptr;
    }
    std::string MakeUniqueName(const std::string& wanted) override
    {
        // A free name is returned unchanged. Otherwise the number of registered entries is
        // appended: with only "blitsurfaceres" registered, a second request for it gives
        // "blitsurfaceres_1".
        return registry.count(wanted) == 0 ? wanted : wanted + "_" + std::to_string(registry.size());
    }
    void RegisterResource(const std::string& name, TVisResource& resource) override { registry[name] = &resource; }
    void UnregisterResource(const std::string& name, const TVisResource& resource) override
    {
        const auto found = registry.find(name);
        // The entry is removed only if it still points to this very resource, so one that goes
        // away cannot take out another registered later under the same name.
        if (found != registry.end() && found->second == &resource)
            registry.erase(found);
    }

    // Signed and wider than the counts it receives, so bytes subtracted twice show as a negative
    // number instead of wrapping round.
    int64_t loadedBytes = 0;
    int lookups = 0;
    std::map<std::string, TVisResource*> registry;
};

using TFakeArchive = resourcetest::TInMemoryImageArchive;

// A resource of a given size whose loading only counts.
class TSizedResource : public TVisResource
{
public:
    // The size is given directly, so the order of eviction can be tested without images, an
    // archive or a manager.
    explicit TSizedResource(uint32_t bytes) : m_bytes(bytes) {}
    uint32_t MemorySize() const override { return m_bytes; }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t) const override { return GetName(); }

private:
    uint32_t m_bytes;
};

class VisResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GFX::TService<GFX::TResourceManagerLink>::Register(manager);
        // The stamp is global and some tests set it to other values; starting from 0 keeps them
        // independent of their order.
        GFX::SetResourceTimeStamp(0);
        archive.Add("stone", 10, 10, 32, 0x40);
        archive.Add("stone_alpha", 10, 10, 8, 0x80);
        // Half as wide as "stone", for the test of mismatched dimensions.
        archive.Add("small_alpha", 5, 10, 8, 0x80);
        // Has a depth of 24 bits, which a colour image refuses to load.
        archive.Add("grey24", 10, 10, 24, 0x10);
    }
    void TearDown() override
    {
        // Withdrawn while the manager still exists, since the fixture's members are destroyed only
        // after TearDown.
        GFX::TService<GFX::TResourceManagerLink>::Withdraw(manager);
        GFX::ClearRasterOps();
    }

    TFakeManager manager;
    TFakeArchive archive;
};

TEST(VisResourceOrderTest, EvictionOrder)
{
    struct Side
    {
        int32_t priority;
        int64_t useTime;
        uint32_t bytes;
    };
    struct Case
    {
        Side a;
        Side b;
        bool aFirst;
    };
    // Lower priority goes first, whatever the other values: priority 0 with time 900 precedes
    // priority 1 with time 0. At equal priority the older use time goes first, and at equal time
    // the smaller size. Two equal resources give false, as a strict order used for sorting
    // requires. An unsigned comparison would turn −5 into a huge time and break the last case.
    const Case cases[] = {
        {{1, 100, 10}, {1, 200, 10}, true},  {{1, 200, 10}, {1, 100, 10}, false},
        {{1, 200, 10}, {2, 50, 10}, true},   {{2, 50, 10}, {1, 100, 10}, false},
        {{0, 900, 99}, {1, 0, 1}, true},     {{1, 100, 10}, {1, 100, 20}, true},
        {{1, 100, 20}, {1, 100, 10}, false}, {{1, 100, 10}, {1, 100, 10}, false},
        {{1, -5, 10}, {1, 3, 10}, true}, // use times compare signed
    };
    for (const Case& c : cases) {
        TSizedResource a(c.a.bytes);
        TSizedResource b(c.b.bytes);
        a.SetPriority(c.a.priority);
        a.SetUseTime(c.a.useTime);
        b.SetPriority(c.b.priority);
        b.SetUseTime(c.b.useTime);
        EXPECT_EQ(a.IsEvictedBefore(b), c.aFirst) << c.a.priority << "/" << c.a.useTime << "/" << c.a.bytes << " vs "
                                                  << c.b.priority << "/" << c.b.useTime << "/" << c.b.bytes;
    }
}

TEST_F(VisResourceTest, NewResourcesAndResetUsage)
{
    TColorDIBRes image("stone", &archive);
    EXPECT_EQ(image.GetPriority(), 1);
    EXPECT_EQ(image.GetLockCount(), 0);
    EXPECT_EQ(image.GetUseTime(), 0);
    EXPECT_TRUE(image.IsUnloaded());
    EXPECT_FALSE(image.IsDisposable());
    EXPECT_EQ(image.GetBlitMode(), GFX::TBlitMode::Normal);
    EXPECT_FALSE(image.HasAlphaChannel());
    EXPECT_EQ(image.GetFrameCount(), 1);
    // The image has a single frame, and its name is returned whatever index is asked for.
    EXPECT_EQ(image.GetFrameName(3), "stone");
    EXPECT_EQ(image.GetSubframes(), 0);
    EXPECT_FALSE(image.IsReservedQuery());

    GFX::SetResourceTimeStamp(77);
    image.SetPriority(3);
    image.Lock();
    image.SetDisposable(true);
    // No SetUseTime call was made: the 77 comes from the global stamp.
    EXPECT_EQ(image.GetUseTime(), 77);
    // Restores the values of a new resource, which includes dropping a lock that is still held.
    image.ResetUsage();
    EXPECT_EQ(image.GetPriority(), 1);
    EXPECT_EQ(image.GetLockCount(), 0);
    EXPECT_EQ(image.GetUseTime(), 0);
    EXPECT_FALSE(image.IsDisposable());
    // Unlocking without a lock leaves the count at 0 and does not go negative.
    EXPECT_EQ(image.Unlock(), 0);
}

TEST_F(VisResourceTest, SizesAreKnownBeforeLoadingAndLoadsAreCountedExactly)
{
    struct Case
    {
        const char* name;
        bool colour;
        uint32_t bytes; // height × pitch, rows 4-byte aligned
        int width;
        int height;
    };
    // A colour row takes 10 × 4 = 40 bytes, so 400 in all. Mask rows are padded: 10 becomes 12,
    // giving 120, and 5 becomes 8, giving 80. The missing name reports size 0 and does not fail
    // until it is loaded.
    const Case cases[] = {
        {"stone", true, 400, 10, 10},
        {"stone_alpha", false, 120, 10, 10},
        {"small_alpha", false, 80, 5, 10},
        {"missing", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TVisResource> resource;
        if (c.colour)
            resource = std::make_unique<TColorDIBRes>(c.name, &archive);
        else
            resource = std::make_unique<TAlpha8DIBRes>(c.name, &archive);
        // The same object seen through its other base class, which offers the size and pixel
        // calls. Casting to a reference throws if the object has no such base.
        auto& source = dynamic_cast<GFX::TBlitSource&>(*resource);
        manager.loadedBytes = 0;
        EXPECT_EQ(resource->MemorySize(), c.bytes) << c.name;
        EXPECT_EQ(source.GetWidth(), c.width) << c.name;
        EXPECT_EQ(source.GetHeight(), c.height) << c.name;
        // The size has to be found without reading pixels. This relies on the read counter being
        // reset at the end of the previous case.
        EXPECT_EQ(archive.reads, 0);
        if (c.bytes == 0) {
            // A name the archive does not hold cannot be loaded, and nothing is counted.
            EXPECT_THROW(resource->Load(), TFatalException);
            EXPECT_TRUE(resource->IsUnloaded());
            EXPECT_EQ(manager.loadedBytes, 0);
            continue;
        }
        // Starting from 1000 rather than 0 shows that loading adds to the total and unloading
        // takes off exactly the same amount, instead of overwriting it.
        manager.loadedBytes = 1000;
        EXPECT_TRUE(resource->Load());
        EXPECT_FALSE(resource->IsUnloaded());
        EXPECT_EQ(manager.loadedBytes, 1000 + c.bytes) << c.name;
        EXPECT_TRUE(resource->Load());
        EXPECT_EQ(manager.loadedBytes, 1000 + c.bytes) << "loading twice counts once: " << c.name;
        EXPECT_EQ(archive.reads, 1) << "pixels in memory are not read again";
        resource->Unload();
        EXPECT_TRUE(resource->IsUnloaded());
        EXPECT_EQ(manager.loadedBytes, 1000);
        EXPECT_EQ(resource->MemorySize(), c.bytes) << "the size survives the unload";
        EXPECT_THROW(source.GetDIB(), TFatalException);
        // A second unload must not subtract the bytes again.
        resource->Unload();
        EXPECT_EQ(manager.loadedBytes, 1000);
        resource->Load();
        // After an unload the pixels are gone, so this load reads the archive a second time.
        EXPECT_EQ(archive.reads, 2);
        EXPECT_NE(source.GetDIB(), nullptr);
        resource->Unload();
        archive.reads = 0;
    }
}

TEST_F(VisResourceTest, GetDIBAfterUnloadIsFatal)
{
    TColorDIBRes image("stone", &archive);
    image.Load();
    // The fixture filled "stone" with 0x40, so the first byte shows that the pixels really came
    // from the archive.
    EXPECT_EQ(image.GetDIB()[0], 0x40);
    image.Unload();
    try {
        image.GetDIB();
        FAIL() << "no exception";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), "GetDIB called on disposed resource");
    }
}

TEST_F(VisResourceTest, AColourImageOfAnotherDepthIsFatalAndUncounted)
{
    TColorDIBRes image("grey24", &archive);
    try {
        image.Load();
        FAIL() << "no exception";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), "invalid color depth!");
    }
    // The error surfaces after loading has begun, so it matters that the image still counts as
    // unloaded and no bytes stay on the manager's total.
    EXPECT_TRUE(image.IsUnloaded());
    EXPECT_EQ(manager.loadedBytes, 0);
}

TEST_F(VisResourceTest, ResizingKeepsTheCountExact)
{
    struct Case
    {
        bool loadedFirst;
        int64_t expectedAfter;
    };
    // Loaded 10 × 10 (400) to 20 × 20 (1600): +1200. Unloaded: the new size is counted in full.
    const Case cases[] = {{true, 1600}, {false, 1600}};
    for (const Case& c : cases) {
        manager.loadedBytes = 0;
        TColorDIBRes image;
        image.SetImageSize(10, 10, 32);
        EXPECT_EQ(manager.loadedBytes, 400);
        if (!c.loadedFirst)
            image.Unload();
        // Resizing must first take off what is still counted. After the unload that is 0, so the
        // whole 1600 is added; both ways end at the same total and leave the image loaded.
        image.SetImageSize(20, 20, 32);
        EXPECT_EQ(manager.loadedBytes, c.expectedAfter);
        EXPECT_FALSE(image.IsUnloaded());
        image.Unload();
        EXPECT_EQ(manager.loadedBytes, 0);
    }
    TAlpha8DIBRes mask;
    // A row of 3 bytes is padded to 4, so two rows make 8 bytes.
    mask.SetImageSize(3, 2, 8);
    EXPECT_EQ(manager.loadedBytes, 8);
    mask.Unload();
    EXPECT_EQ(manager.loadedBytes, 0);
}

TEST_F(VisResourceTest, AlphaNames)
{
    TColorDIBRes image("stone", &archive);
    TAlpha8DIBRes good("stone_alpha", &archive);
    TAlpha8DIBRes small("small_alpha", &archive);
    // Registered by hand, because constructing an image from the archive does not enter it in the
    // registry.
    manager.registry = {{"stone_alpha", &good}, {"small_alpha", &small}};

    image.SetAlphaName("stone");
    EXPECT_EQ(manager.lookups, 0) << "its own name is not looked up";
    EXPECT_TRUE(image.HasAlphaChannel());

    image.SetAlphaName("stone_alpha");
    EXPECT_TRUE(image.HasAlphaChannel());
    EXPECT_EQ(image.GetAlphaName(), "stone_alpha");

    try {
        // Both images are 10 high but the mask is only 5 wide. The sizes are compared as soon as
        // the name is set, before either image is loaded.
        image.SetAlphaName("small_alpha");
        FAIL() << "no exception";
    } catch (const ParseException& error) {
        EXPECT_EQ(error.GetMessage(), "Resource stone and it's alpha channel small_alpha have differnt dimensions.");
    }

    // An empty name removes the alpha channel.
    image.SetAlphaName("");
    EXPECT_FALSE(image.HasAlphaChannel());
}

TEST_F(VisResourceTest, CreateBlitImpCachesPerSurfaceAndDrawsThroughTheAlphaChannel)
{
    // Static, so the table pointers held by the raster operations remain valid after this test
    // ends.
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));

    TColorDIBRes image("stone", &archive);
    TAlpha8DIBRes alpha("stone_alpha", &archive);
    manager.registry = {{"stone_alpha", &alpha}, {"stone", &image}};
    image.SetAlphaName("stone_alpha");

    GFX::TMemoryBlitSurface first(16, 16);
    GFX::TMemoryBlitSurface second(16, 16);
    first.Fill(0x00000000u);
    const auto imp = image.CreateBlitImp(first, 0);
    ASSERT_NE(imp, nullptr);
    EXPECT_FALSE(image.IsUnloaded()) << "made loaded";
    // Asking again for the same surface returns the same implementation, while another surface
    // gets its own.
    EXPECT_EQ(image.CreateBlitImp(first, 0), imp);
    const auto other = image.CreateBlitImp(second, 0);
    EXPECT_NE(other, imp);
    // Blending through a mask mixes in what is already on the surface, hence the need for a
    // background.
    EXPECT_TRUE(other->NeedsBackground());

    // Set just before drawing, so that the use times checked below can only come from this blit.
    GFX::SetResourceTimeStamp(1234);
    const auto drawFirst = image.CreateBlitImp(first, 0);
    drawFirst->Blit(first.GetRect(), {2, 3}, 1.0f);
    // 0x40 blended over 0 with weight 0x80: (0x40 × 0x80) >> 8 = 0x20 in each colour channel.
    EXPECT_EQ(first.GetPixel(2, 3), 0x00202020u);
    // The image covers columns 2 to 11, so column 1 lies just left of it and column 12 just right;
    // both must stay untouched.
    EXPECT_EQ(first.GetPixel(1, 3), 0u);
    EXPECT_EQ(first.GetPixel(12, 12), 0u);
    // The blit may hold locks while it draws, but it has to release them on the image and on its
    // mask.
    EXPECT_EQ(image.GetLockCount(), 0);
    EXPECT_EQ(alpha.GetLockCount(), 0);
    EXPECT_EQ(image.GetUseTime(), 1234);
    EXPECT_EQ(alpha.GetUseTime(), 1234);
    EXPECT_FALSE(alpha.IsUnloaded()) << "the alpha channel is loaded by the blit";
    EXPECT_EQ(manager.loadedBytes, 400 + 120);

    // An image drawn after it was evicted is loaded again by the blit.
    image.Unload();
    alpha.Unload();
    EXPECT_EQ(manager.loadedBytes, 0);
    // The implementation was made before both were unloaded and has to stay usable: drawing
    // through it brings back image and mask, 400 + 120 bytes.
    drawFirst->Blit(first.GetRect(), {0, 0}, 1.0f);
    EXPECT_EQ(manager.loadedBytes, 400 + 120);
}

TEST_F(VisResourceTest, AColourImageIsNoAlphaChannel)
{
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
    TColorDIBRes image("stone", &archive);
    manager.registry = {{"stone", &image}};
    // Naming itself passes SetAlphaName without a lookup, but what the name leads to is a colour
    // image and no mask. The image is therefore drawn as if it had no alpha channel.
    image.SetAlphaName("stone");
    GFX::TMemoryBlitSurface surface(16, 16);
    const auto imp = image.CreateBlitImp(surface, 0);
    EXPECT_FALSE(imp->NeedsBackground());
    imp->Blit(surface.GetRect(), {0, 0}, 1.0f);
    // The whole pixel is copied, top byte included, rather than blended.
    EXPECT_EQ(surface.GetPixel(0, 0), 0x40404040u);
}

TEST_F(VisResourceTest, FontGlyphKerning)
{
    GFX::TFontCharRes glyph("font_a", &archive, 9, -1, 4);
    EXPECT_EQ(glyph.GetXAdvance(), 9);
    EXPECT_EQ(glyph.GetXOffset(), -1);
    EXPECT_EQ(glyph.GetYOffset(), 4);
    glyph.AddKerning(200, -2);
    // The first value for a character stays: the later 5 does not replace −2.
    glyph.AddKerning(200, 5);
    glyph.AddKerning(150, 1);
    EXPECT_EQ(glyph.GetKerning(200), -2);
    EXPECT_EQ(glyph.GetKerning(150), 1);
    EXPECT_EQ(glyph.GetKerning(151), 0);
    // Checked after asking for 151, so it also shows that looking up a missing character returns 0
    // without adding an entry.
    EXPECT_EQ(glyph.GetKerningMap().size(), 2u);
}

TEST_F(VisResourceTest, ASurfaceResourceIsDrawnIntoAndDrawnAsAnImage)
{
    static const GFX::TPixelLookupTables tables;
    for (int32_t kind = 0; kind < GFX::RasterOpKindCount; ++kind)
        GFX::SetRasterOp(static_cast<GFX::TRasterOpKind>(kind),
                         GFX::CreateVectorCFuncsSet(0, tables.clamp.data(), tables.attenuation.data()));
    TColorDIBRes image("stone", &archive);
    {
        GFX::TBlitSurfaceRes buffer(12, 8);
        GFX::TBlitSurfaceRes second(4, 4);
        // Names the base class explicitly so that the resource's own name is read, the one used as
        // the key in the registry.
        const std::string name = buffer.TVisResource::GetName();
        EXPECT_EQ(name, "blitsurfaceres");
        EXPECT_NE(second.TVisResource::GetName(), name) << "names are unique";
        EXPECT_EQ(manager.registry.count(name), 1u);
        EXPECT_EQ(buffer.GetPriority(), 3);
        EXPECT_FALSE(buffer.IsUnloaded());
        // The pixels are counted from construction on: 12 × 8 × 4 = 384 and 4 × 4 × 4 = 64,
        // together 448.
        EXPECT_EQ(manager.loadedBytes, 12 * 8 * 4 + 4 * 4 * 4);
        EXPECT_EQ(buffer.GetBackBits(), nullptr);
        EXPECT_FALSE(buffer.PresentDirty(0, 0));
        EXPECT_EQ(static_cast<GFX::TBlitSurface&>(buffer).GetPitch(), 48);

        // Draw the stone into the buffer, then the buffer onto a screen-like surface.
        image.CreateBlitImp(buffer, 0)->Blit(static_cast<GFX::TBlitSurface&>(buffer).GetRect(), {2, 1}, 1.0f);
        EXPECT_TRUE(buffer.GetDirtyTileMap().IsAnyDirty());
        GFX::TMemoryBlitSurface screen(20, 20);
        // A filling that is neither 0 nor the stone's colour tells apart pixels drawn from the
        // cleared buffer and pixels never touched.
        screen.Fill(0x01010101u);
        buffer.CreateBlitImp(screen, 0)->Blit(screen.GetRect(), {5, 5}, 1.0f);
        EXPECT_EQ(screen.GetPixel(5 + 2, 5 + 1), 0x40404040u);
        // The last pixel of the buffer, (11, 7), which the clipped stone still reaches.
        EXPECT_EQ(screen.GetPixel(5 + 11, 5 + 7), 0x40404040u);
        EXPECT_EQ(screen.GetPixel(5 + 1, 5 + 1), 0u) << "the buffer starts cleared";
        EXPECT_EQ(screen.GetPixel(4, 5), 0x01010101u);
        // The image lives on after this block, so its 400 bytes have to be released here for the
        // total below to reach 0.
        image.Unload();
    }
    // Leaving the block destroyed both buffers, which must have unregistered themselves and given
    // back their bytes. The stone was never registered.
    EXPECT_TRUE(manager.registry.empty());
    EXPECT_EQ(manager.loadedBytes, 0);
}

} // namespace
