/*
 * Tests the memory-backed blit surfaces and the bitmap class beneath them, from row layout and
 * allocation failure up to presenting and colour conversion. The fixture installs the reference
 * pixel routines and hands surfaces a presenter that records rectangles instead of drawing, so a
 * test marks tiles, presents, and compares the recorded geometry and the bitmap's bytes. A test
 * allocator and a registered low-memory handler simulate memory running out. Both are global
 * hooks, so each has to be undone before another test runs.
 */
#include "engine/render/DIBBlitSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "tests/support/RecordedMessageBoxes.h"

using namespace GFX;

namespace {

// Counts the calls while it is registered.
class CountingLowMemoryHandler final : public ILowMemoryHandler
{
public:
    explicit CountingLowMemoryHandler(int& calls) : m_calls(calls) { TService<ILowMemoryHandler>::Register(*this); }
    // Registration hands out this very object, so it has to be withdrawn before the object dies;
    // deleting the copy operations keeps one registration per object.
    ~CountingLowMemoryHandler() override { TService<ILowMemoryHandler>::Withdraw(*this); }
    CountingLowMemoryHandler(const CountingLowMemoryHandler&) = delete;
    CountingLowMemoryHandler& operator=(const CountingLowMemoryHandler&) = delete;
    void FreeMemory() override { ++m_calls; }

private:
    int& m_calls;
};

class DIBSurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_routines = std::make_unique<VectorCFuncsFactory>();
        m_routines->InstallReferenceSets();
        boxes.Clear();
    }

    // The allocator is global and the one installed by the memory test refers to local variables
    // of that test, so it must not stay in place after the test body ends.
    void TearDown() override { CreateDib::SetAllocatorForTests(nullptr); }

    // Keeps the source rectangle as given and builds the target from the x and y passed in plus
    // the source size, since presenting does not scale. The callback captures the fixture, which
    // outlives the surfaces made inside a test.
    TDIBPresenter Recorder()
    {
        return [this](const CreateDib&, const TMyRect& rect, int32_t x, int32_t y) {
            m_presented.push_back(TMyRect(x, y, rect.width, rect.height));
            m_sources.push_back(rect);
        };
    }

    static void SetPixel32(TBlitSurface& surface, int32_t x, int32_t y, uint32_t value)
    {
        // The pitch counts bytes, so only x is scaled by the four bytes of a pixel.
        std::memcpy(surface.GetBits() + y * surface.GetPitch() + x * 4, &value, 4);
    }

    std::unique_ptr<VectorCFuncsFactory> m_routines;
    std::vector<TMyRect> m_presented;
    std::vector<TMyRect> m_sources;
    testsupport::TRecordedMessageBoxes boxes;
};

TEST_F(DIBSurfaceTest, DibRowsArePaddedToFourBytes)
{
    struct Case
    {
        int32_t width, bitsPerPixel;
        int32_t pitch, storedBitsPerPixel;
        uint32_t redMask;
    };
    // Rows are rounded up to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and get
    // 12. A depth of 15 is stored in 16 bits and differs from 16 only by its red mask, while 31
    // drops to 24 bits, so 2 pixels take 6 bytes and get 8.
    const Case cases[] = {
        {3, 32, 12, 32, 0},     {3, 24, 12, 24, 0}, {5, 24, 16, 24, 0}, {3, 16, 8, 16, 0xF800},
        {3, 15, 8, 16, 0x7C00}, {5, 8, 8, 8, 0},    {1, 24, 4, 24, 0},  {2, 31, 8, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.bitsPerPixel);
        const CreateDib dib(c.width, 2, c.bitsPerPixel);
        EXPECT_EQ(dib.GetPitch(), c.pitch);
        EXPECT_EQ(dib.GetBitsPerPixel(), c.storedBitsPerPixel);
        EXPECT_EQ(dib.GetRedMask(), c.redMask);
        ASSERT_NE(dib.GetBits(), nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(dib.GetBits()) % 16, 0u);
    }
}

TEST_F(DIBSurfaceTest, ImpossibleDibsFail)
{
    struct Case
    {
        int32_t width, height, bitsPerPixel;
        bool negativeHeightBox;
    };
    // Only a negative height also shows a message box; a negative width, a zero size or an
    // unusable depth just throws. The final exception text is the same in each case.
    const Case cases[] = {{4, -1, 32, true}, {0, 4, 32, false}, {4, 0, 32, false}, {4, 4, 0, false},
                          {4, 4, 7, false},  {4, 4, 40, false}, {-4, 4, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitsPerPixel);
        boxes.Clear();
        try {
            CreateDib dib(c.width, c.height, c.bitsPerPixel);
            ADD_FAILURE() << "no exception";
        } catch (const TFatalException& error) {
            EXPECT_EQ(error.GetMessage(), "Could not allocate DIB Res in CreateDib::CreateDib");
        }
        if (c.negativeHeightBox) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "Negative height encountered in CreateDib::CreateHBitmap");
            EXPECT_EQ(boxes.Shown()[0].caption, "Fatal Error");
            // The mask keeps the icon bits, so the choice of buttons does not matter here.
            EXPECT_EQ(boxes.Shown()[0].type & 0xF0u, GFX::MessageBoxIcon::Warning);
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
}

TEST_F(DIBSurfaceTest, MissingMemoryIsAskedForTenTimesWithTheLowMemoryHandlerBetween)
{
    struct Case
    {
        int failures;
        bool succeeds;
        int handlerCalls;
    };
    // The handler runs after each failed attempt, the last one included. With 9 failures the tenth
    // attempt succeeds after 9 calls; with 10 the constructor gives up after 10 calls, although an
    // eleventh attempt would have got memory.
    const Case cases[] = {{0, true, 0}, {3, true, 3}, {9, true, 9}, {10, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        int attempts = 0;
        int handlerCalls = 0;
        CreateDib::SetAllocatorForTests([&](std::size_t bytes, std::size_t alignment) -> void* {
            if (attempts++ < c.failures)
                return nullptr;
            // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100
            // bytes at an alignment of 16 become 112.
            return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
        });
        CountingLowMemoryHandler handler(handlerCalls);
        if (c.succeeds) {
            const CreateDib dib(8, 8, 32);
            EXPECT_NE(dib.GetBits(), nullptr);
        } else {
            try {
                CreateDib dib(8, 8, 32);
                ADD_FAILURE() << "no exception";
            } catch (const TFatalException& error) {
                EXPECT_EQ(error.GetMessage(), "CreateDib::CreateHBitmap failed while trying to create a DIBSection.");
            }
        }
        EXPECT_EQ(handlerCalls, c.handlerCalls);
    }
}

TEST_F(DIBSurfaceTest, PresentsReachThePresenterAndClearTheMap)
{
    TDIBSurface surface(32, 60, 80, Recorder());
    EXPECT_EQ(surface.GetWidth(), 80);
    EXPECT_EQ(surface.GetPitch(), 320);
    EXPECT_FALSE(surface.PresentDirty(10, 20));
    EXPECT_TRUE(m_presented.empty());

    // The rectangle lies inside the 25 x 25 tile at (25, 25), so that whole tile is presented, and
    // the offset (10, 20) moves it to (35, 45).
    surface.GetDirtyTileMap().MarkRect(TMyRect(30, 30, 5, 5));
    EXPECT_TRUE(surface.PresentDirty(10, 20));
    ASSERT_EQ(m_presented.size(), 1u);
    EXPECT_EQ(m_sources[0], TMyRect(25, 25, 25, 25));
    EXPECT_EQ(m_presented[0], TMyRect(35, 45, 25, 25));
    EXPECT_FALSE(surface.GetDirtyTileMap().IsAnyDirty());

    surface.Clear(0x40);
    ASSERT_EQ(m_presented.size(), 2u);
    EXPECT_EQ(m_presented[1], TMyRect(0, 0, 80, 60));
    EXPECT_EQ(surface.GetBits()[59 * 320 + 319], 0x40);

    uint8_t* drawBits = surface.GetBits();
    surface.SwapBuffers();
    EXPECT_EQ(surface.GetBackBits(), drawBits);
}

TEST_F(DIBSurfaceTest, DoubleBufferConvertsPresentedRectsToTheScreenDepth)
{
    struct Case
    {
        int32_t screenDepth;
        // Expected bytes in memory order, low byte first. At 16 bits red gives 0xF800, green
        // 0x0400 and blue 0x0008, together 0xFC08; at 15 bits the sum is 0x7C00 + 0x0200 + 0x0008
        // = 0x7E08.
        std::vector<uint8_t> converted;
    };
    // Blue 0x40, green 0x80, red 0xFF.
    const Case cases[] = {
        {16, {0x08, 0xFC}},
        {15, {0x08, 0x7E}},
        {24, {0x40, 0x80, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenDepth);
        m_presented.clear();
        TDoubleBlitBufferSurface surface(c.screenDepth, 30, 60, Recorder());
        EXPECT_EQ(surface.GetDepth(), 32);
        EXPECT_EQ(surface.GetPitch(), 240);
        // The first column of a tile run at an even x is converted too.
        SetPixel32(surface, 50, 0, 0x00FF8040u);
        SetPixel32(surface, 59, 29, 0x00FF8040u);
        surface.GetDirtyTileMap().MarkRect(TMyRect(50, 0, 1, 1));
        // Both marks fall in the tile column at x = 50, in its two rows, so they merge into a
        // single presented rectangle. It is cut off at the surface's edge, 60 x 30.
        surface.GetDirtyTileMap().MarkRect(TMyRect(59, 29, 1, 1));
        EXPECT_TRUE(surface.PresentDirty(0, 0));
        const CreateDib& dib = surface.GetDrawDib();
        const std::size_t bytes = c.converted.size();
        EXPECT_EQ(std::vector<uint8_t>(dib.GetBits() + 50 * bytes, dib.GetBits() + 51 * bytes), c.converted);
        const uint8_t* last = dib.GetBits() + 29 * dib.GetPitch() + 59 * bytes;
        EXPECT_EQ(std::vector<uint8_t>(last, last + bytes), c.converted);
        EXPECT_EQ(m_presented.size(), 1u);

        // Clearing shows the grey after the conversion.
        surface.Clear(0x10);
        // Only the low byte is compared. At 16 bits grey 0x10 has blue 2 and green 4 << 5 = 0x80,
        // giving 0x82; at 15 bits green is 2 << 5 = 0x40, giving 0x42.
        EXPECT_EQ(dib.GetBits()[0], c.screenDepth == 24 ? 0x10 : (c.screenDepth == 16 ? 0x82 : 0x42));
    }
}

// Construction succeeds at this depth; the exception comes only when the surface is presented.
TEST_F(DIBSurfaceTest, DoubleBufferOnA32BitScreenIsFatal)
{
    TDoubleBlitBufferSurface surface(32, 4, 4);
    try {
        surface.Present(0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), "TDoubleBlitBufferSurface in 32 bit system encountered");
    }
}

} // namespace
