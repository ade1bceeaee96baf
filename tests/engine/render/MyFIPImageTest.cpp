/*
 * Checks an image wrapper built on FreeImage: loading files into a small set of pixel layouts,
 * creating, converting, scaling, cutting, flipping, saving and copying pictures, and logging what
 * goes wrong. Formulas give the colour of each pixel of a test picture; one helper writes them
 * into FreeImage bitmaps to be saved, another predicts the bytes the wrapper should hold after
 * loading. Bitmaps store their rows bottom-up while the tests count from the top left, so the
 * pixel helpers turn the row round. The fixture gives each test its own temporary folder and a
 * main log there, which failure tests read back.
 */
#include "engine/render/MyFIPImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/FreeImageMessages.h"

namespace {
using GFX::TMyFIPImage;
using GFX::TMyRect;

// Lets unique_ptr release FreeImage bitmaps with the library's own function, as they must not go
// through delete. unique_ptr skips the call when it holds null.
struct BitmapDeleter
{
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The test pictures are 37 × 33: odd widths give padded rows, and FreeImage's JPEG 2000 writer needs
// at least 32 pixels a side.
constexpr int kWidth = 37;
// The picture formulas below are tuned to these sizes: their results have to stay within 0 to 255
// for x up to 36 and y up to 32, because they are cast to bytes.
constexpr int kHeight = 33;

// Smooth gradients, so that lossy formats stay within a small tolerance. (x, y) from the top left.
int Blue(int x, int)
{
    // Runs from 40 to 184 over the 37 columns.
    return 40 + x * 4;
}
int Green(int, int y)
{
    // Runs from 30 to 190 over the 33 rows.
    return 30 + y * 5;
}
int Red(int x, int y)
{
    // Falls along both axes, from 200 in the top left corner to 200 - 72 - 64 = 64 in the bottom
    // right, so a mirrored picture differs in this channel too.
    return 200 - x * 2 - y * 2;
}
int Alpha(int x, int)
{
    // Goes from 255 down to 147, so an alpha channel that was dropped or filled with 255 shows up
    // everywhere but in the first column.
    return 255 - x * 3;
}
int Grey(int x, int y)
{
    // The limit is needed: the bottom right corner would come to 36 * 7 + 32 * 2 = 316, which does
    // not fit a byte.
    return std::min(255, x * 7 + y * 2);
} // spans 0 … 255
int PaletteIndex(int x, int y)
{
    // Blocks of four by four pixels cycle through the six indexes 0 to 5.
    return (x / 4 + y / 4) % 6;
}
RGBQUAD PaletteColour(int index)
{
    // RGBQUAD lists blue, green, red and a reserved byte in that order. Index 5, the highest used,
    // gives blue 200, green 100 and red 105; the channels differ, so the palette cannot pass for
    // grey.
    return RGBQUAD{static_cast<BYTE>(index * 40), static_cast<BYTE>(250 - index * 30),
                   static_cast<BYTE>(index * 20 + 5), 0};
}
bool MonoBit(int x, int y)
{
    return (x / 3 + y / 2) % 2 == 1;
}
uint16_t Word565(int x, int y)
{
    // Keeps the top five bits of red, six of green and five of blue. At (5, 7) the values 176, 65
    // and 60 become 22, 16 and 7, packed as 0xB207.
    return static_cast<uint16_t>(((Red(x, y) >> 3) << 11) | ((Green(x, y) >> 2) << 5) | (Blue(x, y) >> 3));
}

// Each kind needs a branch in both MakeSource and ExpectedPixel. One that is absent from
// ExpectedPixel yields an empty vector there, which the size check in the loading test reports.
enum class Source
{
    Colour24,
    Colour32Alpha,
    Grey8,
    MinIsWhite8,
    Palette8,
    Mono1,
    Colour565,
    Colour48,
    Grey16
};

// Bytes of picture pixel (x, y) in the bitmap's bottom-up rows.
BYTE* PixelOf(FIBITMAP* dib, int x, int y)
{
    // Works for depths of whole bytes; at one bit per pixel the division would give only the
    // containing byte. Multiplying before dividing gives byte 15 for x = 5 at 24 bits.
    return FreeImage_GetScanLine(dib, kHeight - 1 - y) + x * static_cast<int>(FreeImage_GetBPP(dib)) / 8;
}

// Builds the picture in one storage kind, writing straight into the bitmap's memory. The caller
// owns the result through the smart pointer.
Bitmap MakeSource(Source source)
{
    Bitmap dib;
    switch (source) {
    case Source::Colour24:
    case Source::Colour32Alpha: {
        const bool alpha = source == Source::Colour32Alpha;
        dib.reset(FreeImage_Allocate(kWidth, kHeight, alpha ? 32 : 24));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The FI_RGBA constants are used because the byte order of the channels in
                // FreeImage depends on the platform.
                BYTE* p = PixelOf(dib.get(), x, y);
                p[FI_RGBA_BLUE] = static_cast<BYTE>(Blue(x, y));
                p[FI_RGBA_GREEN] = static_cast<BYTE>(Green(x, y));
                p[FI_RGBA_RED] = static_cast<BYTE>(Red(x, y));
                if (alpha)
                    p[FI_RGBA_ALPHA] = static_cast<BYTE>(Alpha(x, y));
            }
        break;
    }
    case Source::Grey8:
    case Source::MinIsWhite8:
    case Source::Palette8: {
        dib.reset(FreeImage_Allocate(kWidth, kHeight, 8));
        // The palette belongs to the bitmap, so writing through the pointer changes the bitmap
        // itself.
        RGBQUAD* palette = FreeImage_GetPalette(dib.get());
        for (int i = 0; i < 256; ++i) {
            // For the inverted kind entry 0 is white and entry 255 black. The pixels still store
            // Grey(x, y), so the visible level is 255 minus that.
            const BYTE level = static_cast<BYTE>(source == Source::MinIsWhite8 ? 255 - i : i);
            // Repeating the six colours fills all 256 entries, although the pixels refer only to
            // the first six.
            palette[i] = source == Source::Palette8 ? PaletteColour(i % 6) : RGBQUAD{level, level, level, 0};
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                *PixelOf(dib.get(), x, y) =
                    static_cast<BYTE>(source == Source::Palette8 ? PaletteIndex(x, y) : Grey(x, y));
        break;
    }
    case Source::Mono1:
        dib.reset(FreeImage_Allocate(kWidth, kHeight, 1));
        // Only entry 1 is written, as white; the expected values count on entry 0 being black.
        FreeImage_GetPalette(dib.get())[1] = RGBQUAD{255, 255, 255, 0};
        // Bits are only ever switched on, so this relies on the new bitmap starting out zeroed.
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 in byte 1.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (MonoBit(x, y))
                    FreeImage_GetScanLine(dib.get(), kHeight - 1 - y)[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        break;
    case Source::Colour565:
        dib.reset(FreeImage_Allocate(kWidth, kHeight, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint16_t word = Word565(x, y);
                BYTE* p = PixelOf(dib.get(), x, y);
                // The word is stored low byte first, the order in which ExpectedPixel lists its
                // two bytes.
                p[0] = static_cast<BYTE>(word & 0xFF);
                p[1] = static_cast<BYTE>(word >> 8);
            }
        break;
    case Source::Colour48:
        dib.reset(FreeImage_AllocateT(FIT_RGB16, kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Sixteen-bit channels are addressed through FreeImage's own pixel type, whose
                // named members avoid any question of channel order.
                FIRGB16& p = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(dib.get(), kHeight - 1 - y))[x];
                // Multiplying by 257 repeats the byte in both halves of the word: 176 becomes
                // 0xB0B0 and 255 becomes 0xFFFF. Keeping the high byte therefore restores the
                // exact 8-bit value.
                p.red = static_cast<WORD>(Red(x, y) * 257);
                p.green = static_cast<WORD>(Green(x, y) * 257);
                p.blue = static_cast<WORD>(Blue(x, y) * 257);
            }
        break;
    case Source::Grey16:
        // Uses the same factor of 257, so the clamped grey of 255 reaches the full 65535.
        dib.reset(FreeImage_AllocateT(FIT_UINT16, kWidth, kHeight));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                reinterpret_cast<WORD*>(FreeImage_GetScanLine(dib.get(), kHeight - 1 - y))[x] =
                    static_cast<WORD>(Grey(x, y) * 257);
        break;
    }
    return dib;
}

// What the wrapper is expected to hold at picture pixel (x, y), byte by byte.
std::vector<int> ExpectedPixel(Source source, int bpp, int x, int y)
{
    // The bytes are listed in memory order, blue first, and their number must match the depth the
    // wrapper is expected to choose.
    switch (source) {
    case Source::Colour24:
    case Source::Colour48:
        // The same source may end up at 24 or 32 bits depending on the file format; with four
        // bytes a picture without alpha is expected to be opaque.
        if (bpp == 32)
            return {Blue(x, y), Green(x, y), Red(x, y), 255};
        return {Blue(x, y), Green(x, y), Red(x, y)};
    case Source::Colour32Alpha:
        return {Blue(x, y), Green(x, y), Red(x, y), Alpha(x, y)};
    case Source::Grey8:
    case Source::Grey16:
        return {Grey(x, y)};
    case Source::MinIsWhite8:
        // Expects the visible level and not the stored index: loading has to turn the inverted
        // palette into plain grey levels.
        return {255 - Grey(x, y)};
    case Source::Palette8: {
        // Palette pictures are expected as full colours with alpha 255, although the reserved byte
        // of the palette entries is 0.
        const RGBQUAD c = PaletteColour(PaletteIndex(x, y));
        return {c.rgbBlue, c.rgbGreen, c.rgbRed, 255};
    }
    case Source::Mono1:
        return {MonoBit(x, y) ? 255 : 0};
    case Source::Colour565:
        return {Word565(x, y) & 0xFF, Word565(x, y) >> 8};
    }
    return {};
}

// fipImage hands out its bitmap only to non-const callers.
FIBITMAP* Dib(const TMyFIPImage& image)
{
    // Goes through fipImage's conversion to FIBITMAP*. The callers only read from the result,
    // which is what keeps casting the const away harmless.
    return const_cast<TMyFIPImage&>(image);
}

std::vector<int> WrapperPixel(const TMyFIPImage& image, int x, int y)
{
    const int bytes = image.GetBitsPerPixel() / 8;
    // Rows are stepped by the pitch, since padding makes it larger than width times bytes. For (5,
    // 7) in a 32-bit picture of 33 rows this is row 25: 25 * 148 + 20 = byte 3720.
    const BYTE* p = image.GetBits() + (image.GetHeight() - 1 - y) * image.GetPitch() + x * bytes;
    return std::vector<int>(p, p + bytes);
}

// Owns the folder and the log for one test. A test may drop the log early to see how the code
// behaves without one; TearDown copes with that, as resetting an empty pointer does nothing.
class MyFIPImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's own name is part of the path, so tests of this fixture running at the same
        // time do not write over each other's files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("md-fip-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of a run that never reached TearDown would otherwise mix with the new files,
        // and an old log could satisfy a search.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_log = std::make_unique<TMainLogFile>(m_folder.string() + "/");
    }
    void TearDown() override
    {
        // The log writes into this folder, so it is closed down before the folder is removed.
        m_log.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Returns the whole log since SetUp, so callers that care about one step compare sizes or
    // search for a text unique to it. It must not be called once m_log has been reset.
    std::string LogText()
    {
        // The file is read through a separate stream, which sees only what has already been
        // written out.
        m_log->Flush();
        std::ifstream in(m_folder / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a test loads it. Binary mode keeps line ends and zero bytes as they are.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string ReadBytes(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A 32-bit image of the test picture, made through the wrapper.
    static void FillPicture(TMyFIPImage& image)
    {
        // SetSize has to come first: it provides the pixels, and the pitch used below is valid
        // only afterwards.
        image.SetSize(kWidth, kHeight, 32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                BYTE* p = image.GetBits() + (kHeight - 1 - y) * image.GetPitch() + x * 4;
                p[0] = static_cast<BYTE>(Blue(x, y));
                p[1] = static_cast<BYTE>(Green(x, y));
                p[2] = static_cast<BYTE>(Red(x, y));
                // The fourth byte is 0 on purpose: a conversion from 24 to 32 bits yields 255, so
                // the two can be told apart.
                p[3] = 0;
            }
    }

    // Compares the wrapper's own figures with the expected ones and its pixel pointer with
    // FreeImage's. A method that swaps the bitmap without refreshing that pointer fails here.
    static void ExpectGeometry(const TMyFIPImage& image, int width, int height, int bpp)
    {
        EXPECT_EQ(image.GetWidth(), width);
        EXPECT_EQ(image.GetHeight(), height);
        EXPECT_EQ(image.GetBitsPerPixel(), bpp);
        // Rows are padded to a multiple of four bytes. At 37 pixels and 24 bits, (888 + 31) / 32 *
        // 4 gives 112 for 111 bytes of pixels; at 8 bits it gives 40.
        EXPECT_EQ(image.GetPitch(), (width * bpp + 31) / 32 * 4);
        EXPECT_EQ(image.GetBits(), FreeImage_GetBits(Dib(image)));
    }

    // The state after a failed load: sizes of 0, unlike the -1 that an image reports before
    // anything was done with it.
    static void ExpectEmpty(const TMyFIPImage& image)
    {
        EXPECT_FALSE(image.isValid());
        EXPECT_EQ(image.GetBits(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        EXPECT_EQ(image.GetPitch(), 0);
    }

    std::filesystem::path m_folder;
    std::unique_ptr<TMainLogFile> m_log;
};

// The corners reveal wrong row order, mirrored columns and pitch errors. (18, 16) is the exact
// centre, which a flip leaves in place, and (5, 7) is an ordinary pixel off both axes.
const std::vector<std::pair<int, int>> kProbes = {
    {0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {18, 16}, {5, 7}};

} // namespace

TEST_F(MyFIPImageTest, NewImageHasNoPixelsAndUnsetGeometry)
{
    const TMyFIPImage image;
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.GetBits(), nullptr);
    // -1 marks a size that is not known yet, as opposed to the 0 left by a failed load.
    EXPECT_EQ(image.GetWidth(), -1);
    EXPECT_EQ(image.GetHeight(), -1);
    EXPECT_EQ(image.GetPitch(), -1);
    EXPECT_EQ(image.GetArchiveOffset(), -1);
}

// Saves each source with FreeImage, loads it through the wrapper and compares depth, geometry and
// the probe pixels, with a tolerance where the format or the reduction of depth loses precision.
TEST_F(MyFIPImageTest, LoadsEachFormatInTheEngineShapes)
{
    struct Case
    {
        const char* fileName;
        FREE_IMAGE_FORMAT format;
        int saveFlags; // for JPEG 2000 the compression rate: 4 is 4:1, still lossy
        Source source;
        int expectedBpp;
        int tolerance;
    };
    // The depths show the rules for loading: palettes with colours become 32 bits, one-bit and
    // grey pictures 8, channels of 16 bits shrink to 8, and 5-6-5 stays as it is. Colour from JPEG
    // 2000 arrives with 32 bits, from JPEG with 24.
    const Case cases[] = {
        {"colour.bmp", FIF_BMP, 0, Source::Colour24, 24, 0},
        {"colour.tga", FIF_TARGA, 0, Source::Colour24, 24, 0},
        {"rle.tga", FIF_TARGA, TARGA_SAVE_RLE, Source::Colour24, 24, 0},
        {"rle-alpha.tga", FIF_TARGA, TARGA_SAVE_RLE, Source::Colour32Alpha, 32, 0},
        {"alpha.png", FIF_PNG, 0, Source::Colour32Alpha, 32, 0},
        {"grey.png", FIF_PNG, 0, Source::Grey8, 8, 0},
        {"grey.bmp", FIF_BMP, 0, Source::Grey8, 8, 0},
        {"inverted-grey.bmp", FIF_BMP, 0, Source::MinIsWhite8, 8, 0},
        {"palette.gif", FIF_GIF, 0, Source::Palette8, 32, 0},
        {"palette.bmp", FIF_BMP, 0, Source::Palette8, 32, 0},
        {"mono.bmp", FIF_BMP, 0, Source::Mono1, 8, 0},
        {"rgb565.bmp", FIF_BMP, 0, Source::Colour565, 16, 0},
        {"deep.png", FIF_PNG, 0, Source::Colour48, 24, 0},
        {"deep-grey.png", FIF_PNG, 0, Source::Grey16, 8, 1},
        {"colour.jpg", FIF_JPEG, JPEG_QUALITYSUPERB, Source::Colour24, 24, 12},
        {"grey.jpg", FIF_JPEG, JPEG_QUALITYSUPERB, Source::Grey8, 8, 6},
        {"colour.j2k", FIF_J2K, 4, Source::Colour24, 32, 12},
        {"colour.jp2", FIF_JP2, 4, Source::Colour24, 32, 12},
        {"alpha.jp2", FIF_JP2, 4, Source::Colour32Alpha, 32, 12},
        {"grey.j2k", FIF_J2K, 4, Source::Grey8, 8, 6},
        // A file name that says nothing: the format comes from the content.
        {"colour.dat", FIF_J2K, 4, Source::Colour24, 32, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const Bitmap source = MakeSource(c.source);
        // Asserts rather than expects, because a file that was not written would make the load
        // below fail for the wrong reason.
        ASSERT_TRUE(FreeImage_Save(c.format, source.get(), PathOf(c.fileName).c_str(), c.saveFlags));

        TMyFIPImage image;
        ASSERT_TRUE(image.Load(PathOf(c.fileName)));
        ExpectGeometry(image, kWidth, kHeight, c.expectedBpp);
        EXPECT_EQ(image.getImageType(), FIT_BITMAP);
        // Eight-bit results must have 0 as black. For the inverted bitmap this means that both its
        // palette and its pixels were changed while loading.
        if (c.expectedBpp == 8) {
            EXPECT_EQ(image.getColorType(), FIC_MINISBLACK);
        }
        for (const auto& [x, y] : kProbes) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const std::vector<int> expected = ExpectedPixel(c.source, c.expectedBpp, x, y);
            const std::vector<int> actual = WrapperPixel(image, x, y);
            // Stops here on a mismatch, as the loop indexes both vectors by the expected size.
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR(actual[i], expected[i], c.tolerance) << "byte " << i;
        }
    }
}

// 4 × 4 and 5 × 3 (interlaced) pictures of four colours; the image descriptor starts at byte 33.
const std::string kSoundGif(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x04\x00\x81\x00\x00\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\x21\xf9"
    "\x04\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x00\x02\x0a\x44\xa8\x31\xe2\x40\x8d\x08\x07\x46"
    "\x2c\x00\x3b",
    57);
// The length is passed along because the data holds zero bytes, at which a string built from the
// bare literal would end.
const std::string kSoundInterlacedGif(
    "\x47\x49\x46\x38\x39\x61\x05\x00\x03\x00\x81\x00\x00\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\x21\xf9"
    "\x04\x01\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x05\x00\x03\x00\x40\x02\x09\x44\xa8\x11\xa1\x46\x84\x1a\x11\xaa"
    "\x00\x3b",
    56);
// An image placed 8192 pixels to the right of a 5 × 3 screen.
const char kGifOutsideTheScreen[] =
    "\x47\x49\x46\x38\x39\x61\x05\x00\x03\x00\x81\x00\x00\x00\x00\x00\xff\x00\x00\x00\xff\x00\xaa\x00\xff\x21\xf9"
    "\x04\x01\x00\x00\x03\x00\x2c\x00\x20\x00\x00\x05\x00\x03\x00\x40\x02\x09\x44\x46\x11\xa8\xa1\x84\x1a\x11\xaa"
    "\x00\x3b";

// Takes its string by value, so the shared constant stays unchanged. The position is not checked
// and has to lie inside the string.
std::string WithByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

TEST_F(MyFIPImageTest, SoundGifsStillLoad)
{
    struct Case
    {
        const char* fileName;
        // A reference is enough here, since the strings it is bound to live as long as the
        // program.
        const std::string& bytes;
        int width;
        int height;
    };
    const Case cases[] = {{"plain.gif", kSoundGif, 4, 4}, {"interlaced.gif", kSoundInterlacedGif, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        WriteBytes(c.fileName, c.bytes);
        TMyFIPImage image;
        ASSERT_TRUE(image.Load(PathOf(c.fileName)));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
    }
}

// Feeds Load missing, empty, foreign and cut files. Each must return false, clear the image and
// add a log line with the path and a reason.
TEST_F(MyFIPImageTest, UnreadableFilesFailWithALogLineAndLeaveNoPixels)
{
    const Bitmap picture = MakeSource(Source::Colour24);
    // The damaged files are cut from valid ones written here, so their opening bytes are those
    // FreeImage itself produces.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, picture.get(), PathOf("whole.png").c_str(), 0));
    ASSERT_TRUE(FreeImage_Save(FIF_J2K, picture.get(), PathOf("whole.j2k").c_str(), 0));
    ASSERT_TRUE(FreeImage_Save(FIF_TARGA, picture.get(), PathOf("whole.tga").c_str(), TARGA_SAVE_RLE));
    const std::string png = ReadBytes("whole.png");
    const std::string j2k = ReadBytes("whole.j2k");
    // A Targa header is 18 bytes long, so this keeps the header and none of the pixel data.
    const std::string tgaHeader = ReadBytes("whole.tga").substr(0, 18);
    // A comment field of 255 bytes that the file does not hold: the pixels would start past its end.
    const std::string tgaLongComment = "\xff" + tgaHeader.substr(1) + std::string(10, '\0');
    // A folder with a picture's name is a path that exists but cannot be read as a file. It must
    // give the same reason as a missing one.
    std::filesystem::create_directories(m_folder / "folder.png");

    struct Case
    {
        const char* fileName;
        std::optional<std::string> bytes; // none: the file does not exist
        const char* reason;
    };
    // The reason depends on how far loading gets: the file does not open, its content is not
    // accepted as a picture, or it is recognised as JPEG 2000 and then fails to decode. Damaged
    // PNG, Targa and GIF files are therefore also reported as not being JPEG 2000.
    const Case cases[] = {
        {"missing.png", std::nullopt, "file could not be opened"},
        {"folder.png", std::nullopt, "file could not be opened"},
        {"empty.png", std::string(), "not a JPEG 2000 file"},
        {"empty", std::string(), "not a JPEG 2000 file"},
        {"garbage.bmp", std::string("BM this is not a bitmap at all"), "not a JPEG 2000 file"},
        {"text.txt", std::string("plain text\n"), "not a JPEG 2000 file"},
        {"truncated.png", png.substr(0, png.size() / 2), "not a JPEG 2000 file"},
        {"header-only.png", png.substr(0, 40), "not a JPEG 2000 file"},
        {"header-only.j2k", j2k.substr(0, 20), "JPEG 2000 data could not be decoded"},
        {"signature-only.jp2", std::string("\0\0\0\x0cjP  \r\n\x87\n", 12), "JPEG 2000 data could not be decoded"},
        // Compressed Targa files cut short, which FreeImage itself reads outside its buffers.
        {"rle-past-end.tga", tgaLongComment, "not a JPEG 2000 file"},
        {"rle-header-only.tga", tgaHeader, "not a JPEG 2000 file"},
        {"rle-thin.tga", tgaHeader + std::string(40, '\x81'), "not a JPEG 2000 file"},
        {"short-header.tga", tgaHeader.substr(0, 10), "not a JPEG 2000 file"},
        // GIF files that make FreeImage's reader leave its buffers (the first found by the image fuzz target).
        {"outside-the-screen.gif", std::string(kGifOutsideTheScreen, sizeof kGifOutsideTheScreen - 1),
         "not a JPEG 2000 file"},
        {"code-size-12.gif", WithByte(kSoundGif, 43, 12), "not a JPEG 2000 file"},
        {"unknown-code.gif", kSoundGif.substr(0, 44) + std::string("\x02\xc4\x01\x00\x3b", 5), "not a JPEG 2000 file"},
        {"cut-short.gif", kSoundGif.substr(0, 40), "not a JPEG 2000 file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // Cases without bytes write nothing: one path is meant to be absent and the other is
        // already a folder.
        if (c.bytes)
            WriteBytes(c.fileName, *c.bytes);

        // An image that held a picture before must not keep pointing at freed pixels.
        TMyFIPImage image;
        FillPicture(image);
        EXPECT_FALSE(image.Load(PathOf(c.fileName)));
        ExpectEmpty(image);
        // The log grows from case to case, but the path in the searched text is different each
        // time, so an earlier line cannot satisfy a later case.
        EXPECT_NE(LogText().find("J2K-Codec error when loading " + PathOf(c.fileName) + ": " + c.reason + "\n"),
                  std::string::npos);
    }
}

TEST_F(MyFIPImageTest, LoadFailureWithoutAMainLogStaysQuiet)
{
    // With the log gone, the failing load has nowhere to report to; it must still return false and
    // leave the image empty.
    m_log.reset();
    TMyFIPImage image;
    EXPECT_FALSE(image.Load(PathOf("missing.bmp")));
    ExpectEmpty(image);
}

TEST_F(MyFIPImageTest, SetSizeMakesStandardBitmaps)
{
    struct Case
    {
        int width, height, bpp;
        int expectedBpp;
        unsigned greenMask;
    };
    // A request for 15 bits gives a bitmap that counts 16 bits per pixel, so depth alone cannot
    // tell it from 5-6-5. The green mask can, as that channel has five bits in one layout and six
    // in the other. Palette bitmaps report a mask of 0.
    const Case cases[] = {
        {1, 1, 32, 32, FI_RGBA_GREEN_MASK},
        {1024, 1, 32, 32, FI_RGBA_GREEN_MASK},
        {1024, 1, 8, 8, 0},
        {37, 5, 24, 24, FI_RGBA_GREEN_MASK},
        {37, 5, 16, 16, FI16_565_GREEN_MASK},
        {37, 5, 15, 16, FI16_555_GREEN_MASK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        TMyFIPImage image;
        image.SetSize(c.width, c.height, c.bpp);
        ExpectGeometry(image, c.width, c.height, c.expectedBpp);
        EXPECT_EQ(FreeImage_GetGreenMask(Dib(image)), c.greenMask);
        EXPECT_EQ(image.getImageType(), FIT_BITMAP);
    }
}

TEST_F(MyFIPImageTest, SetSizeFailureIsFatal)
{
    struct Case
    {
        int width, height, bpp;
    };
    // Covers zero and negative values on either side, then valid sizes with depths that are not
    // supported.
    const Case cases[] = {{0, 0, 32}, {0, 5, 32}, {5, 0, 8}, {-4, 4, 32}, {4, -4, 32}, {4, 4, 12}, {4, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bpp);
        TMyFIPImage image;
        try {
            image.SetSize(c.width, c.height, c.bpp);
            // Reached only if SetSize returned normally; without this line a missing exception
            // would go unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const TFatalException& e) {
            EXPECT_EQ(e.GetMessage(), "unsuccessful call to fipImage::setSize");
        }
        // Even after the exception the wrapper's pointer has to agree with the bitmap FreeImage
        // holds, whatever that is by then.
        EXPECT_EQ(image.GetBits(), FreeImage_GetBits(Dib(image)));
    }
    // The log is searched once, after all cases, so this shows that the exception text is logged
    // but not how often.
    EXPECT_NE(LogText().find("FATAL EXCEPTION: unsuccessful call to fipImage::setSize"), std::string::npos);
}

TEST_F(MyFIPImageTest, ConvertToColorDepth)
{
    // Picture pixel (5, 7): blue 60, green 65, red 176.
    struct Case
    {
        int fromBpp;
        int depth;
        int expectedBpp;
        unsigned greenMask;
        std::vector<int> pixel;
    };
    // From blue 60, green 65 and red 176 this gives 0xB207. The 5-5-5 word below drops one more
    // bit of green, 65 >> 3 = 8, and shifts red by only 10, giving 0x5907.
    const uint16_t w565 = static_cast<uint16_t>((176 >> 3) << 11 | (65 >> 2) << 5 | (60 >> 3));
    const uint16_t w555 = static_cast<uint16_t>((176 >> 3) << 10 | (65 >> 3) << 5 | (60 >> 3));
    const Case cases[] = {
        {32, 32, 32, FI_RGBA_GREEN_MASK, {60, 65, 176, 0}},
        {32, 24, 24, FI_RGBA_GREEN_MASK, {60, 65, 176}},
        {32, 16, 16, FI16_565_GREEN_MASK, {w565 & 0xFF, w565 >> 8}},
        {32, 15, 16, FI16_555_GREEN_MASK, {w555 & 0xFF, w555 >> 8}},
        {24, 32, 32, FI_RGBA_GREEN_MASK, {60, 65, 176, 255}},
        // A 5-5-5 bitmap also counts 16 bits a pixel, but it is not the 5-6-5 layout asked for.
        {15, 16, 16, FI16_565_GREEN_MASK, {w565 & 0xFF, w565 >> 8}},
        {15, 15, 16, FI16_555_GREEN_MASK, {w555 & 0xFF, w555 >> 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromBpp << " to " << c.depth);
        TMyFIPImage image;
        FillPicture(image);
        // Brings the 32-bit picture to the starting depth; for cases that start at 32 this call
        // has nothing to change.
        ASSERT_TRUE(image.ConvertToColorDepth(c.fromBpp));
        // Taken after the first conversion, so the comparison further down concerns the second
        // call alone.
        const BYTE* before = image.GetBits();
        ASSERT_TRUE(image.ConvertToColorDepth(c.depth));
        ExpectGeometry(image, kWidth, kHeight, c.expectedBpp);
        EXPECT_EQ(FreeImage_GetGreenMask(Dib(image)), c.greenMask);
        // Pixel (5, 7) is compared byte by byte, low byte first for the 16-bit layouts. The fourth
        // byte tells kept data (0) from data added by the conversion (255).
        EXPECT_EQ(WrapperPixel(image, 5, 7), c.pixel);
        // Asking for the layout the image already has must leave its pixels where they are; an
        // unchanged address shows that no new bitmap was made.
        if (c.fromBpp == c.depth) {
            EXPECT_EQ(image.GetBits(), before); // nothing to do
        }
    }
}

TEST_F(MyFIPImageTest, UnexpectedColorDepthIsFatal)
{
    // Eight is refused here because the picture has 32 bits; further down the same depth is
    // accepted by an image that already has it.
    for (const int depth : {8, 1, 48, 0, -1}) {
        TMyFIPImage image;
        FillPicture(image);
        try {
            image.ConvertToColorDepth(depth);
            ADD_FAILURE() << "no exception for " << depth;
        } catch (const TFatalException& e) {
            EXPECT_EQ(e.GetMessage(), "Unexpected Color depth " + std::to_string(depth) +
                                          " encountered in TMyFIPImage::ConvertToColorDepth");
        }
        // The exception must leave the picture usable at its former size and depth.
        ExpectGeometry(image, kWidth, kHeight, 32);
    }
    // A depth the image already has needs no conversion, whatever it is.
    TMyFIPImage grey;
    grey.SetSize(4, 4, 8);
    EXPECT_TRUE(grey.ConvertToColorDepth(8));
    EXPECT_EQ(grey.GetBitsPerPixel(), 8);
}

TEST_F(MyFIPImageTest, ConvertTo8BitsGivesGreyLevels)
{
    TMyFIPImage image;
    image.SetSize(3, 1, 32);
    const BYTE pixels[3][4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}}; // black, white, red
    // One copy is enough because there is a single row, and three pixels of four bytes need no
    // padding.
    std::copy(&pixels[0][0], &pixels[0][0] + 12, image.GetBits());
    ASSERT_TRUE(image.ConvertTo8Bits());
    ExpectGeometry(image, 3, 1, 8);
    EXPECT_EQ(image.GetBits()[0], 0);
    EXPECT_EQ(image.GetBits()[1], 255);
    // Red weighs about 0.2126 in the luminance formula, and 0.2126 * 255 is roughly 54; the
    // tolerance leaves room for rounding. A plain average of the channels would give 85.
    EXPECT_NEAR(image.GetBits()[2], 54, 2); // red's share of the luminance

    TMyFIPImage empty;
    // An image without a bitmap has to report failure instead of being converted.
    EXPECT_FALSE(empty.ConvertTo8Bits());
}

TEST_F(MyFIPImageTest, RescaleRaisesSizesToAtLeastOne)
{
    struct Case
    {
        int width, height;
        int expectedWidth, expectedHeight;
        FREE_IMAGE_FILTER filter;
    };
    // Zero and negative sizes are raised to 1 on each axis separately, so (-5, 3) becomes 1 by 3.
    // Every case uses another filter, and the sizes include shrinking, doubling and keeping the
    // picture.
    const Case cases[] = {
        {0, 0, 1, 1, FILTER_BOX},       {-5, 3, 1, 3, FILTER_BILINEAR},    {74, 66, 74, 66, FILTER_CATMULLROM},
        {10, 9, 10, 9, FILTER_BSPLINE}, {37, 33, 37, 33, FILTER_LANCZOS3}, {5, 200, 5, 200, FILTER_BICUBIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // A single colour stays that colour under every filter.
        TMyFIPImage image;
        image.SetSize(kWidth, kHeight, 32);
        // One counter runs over all pixels: the quotient by the width is the row, the remainder
        // the column, and the row is still stepped by the pitch.
        for (int i = 0; i < kWidth * kHeight; ++i) {
            BYTE* p = image.GetBits() + (i / kWidth) * image.GetPitch() + (i % kWidth) * 4;
            p[0] = 10, p[1] = 120, p[2] = 230, p[3] = 255;
        }
        ASSERT_TRUE(image.Rescale(c.width, c.height, c.filter));
        ExpectGeometry(image, c.expectedWidth, c.expectedHeight, 32);
        const std::vector<int> expected = {10, 120, 230, 255};
        EXPECT_EQ(WrapperPixel(image, 0, 0), expected);
        // The far corner is checked as well, since filters read beyond the border there and could
        // darken the edge.
        EXPECT_EQ(WrapperPixel(image, c.expectedWidth - 1, c.expectedHeight - 1), expected);
    }
}

TEST_F(MyFIPImageTest, RescaleFailureLeavesTheImage)
{
    TMyFIPImage image;
    FillPicture(image);
    const BYTE* before = image.GetBits();
    // 99 is not one of FreeImage's filters, which makes the scaling itself fail on a valid image
    // and size.
    EXPECT_FALSE(image.Rescale(10, 10, static_cast<FREE_IMAGE_FILTER>(99)));
    // The same address means that the old bitmap was kept and not replaced by a failed result.
    EXPECT_EQ(image.GetBits(), before);
    ExpectGeometry(image, kWidth, kHeight, 32);

    TMyFIPImage empty;
    EXPECT_FALSE(empty.Rescale(10, 10, FILTER_BOX));
}

TEST_F(MyFIPImageTest, CopySubImage)
{
    struct Case
    {
        int left, top, right, bottom;
        bool ok;
        int width, height; // of the piece
    };
    // Right and bottom are exclusive: 5 to 15 by 7 to 12 gives 10 by 5. Values past the far edges
    // are lowered, so 30 to 1000 leaves 37 - 30 = 7 columns, whereas a negative left or top is
    // refused.
    const Case cases[] = {
        {0, 0, kWidth, kHeight, true, kWidth, kHeight},
        {5, 7, 15, 12, true, 10, 5},
        {30, 20, 1000, 1000, true, kWidth - 30, kHeight - 20}, // right and bottom lowered to the edges
        {-1, 0, 5, 5, false, 0, 0},
        {0, -1, 5, 5, false, 0, 0},
        {6, 0, 5, 5, false, 0, 0}, // right before left
        {0, 6, 5, 5, false, 0, 0}, // bottom above top
        {5, 5, 5, 9, false, 0, 0}, // no width
        {kWidth, 0, kWidth + 5, 5, false, 0, 0},
        {0, 0, -3, 5, false, 0, 0},
    };
    TMyFIPImage sheet;
    FillPicture(sheet);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        TMyFIPImage piece;
        // The target starts with a size and depth that no successful cut produces, so a refused
        // call can be seen to have left it alone.
        piece.SetSize(2, 2, 8);
        EXPECT_EQ(sheet.CopySubImage(piece, c.left, c.top, c.right, c.bottom), c.ok);
        if (!c.ok) {
            ExpectGeometry(piece, 2, 2, 8); // kept
            continue;
        }
        ExpectGeometry(piece, c.width, c.height, 32);
        // Coordinates count from the picture's top-left corner.
        const std::vector<int> topLeft = {Blue(c.left, c.top), Green(c.left, c.top), Red(c.left, c.top), 0};
        EXPECT_EQ(WrapperPixel(piece, 0, 0), topLeft);
        // Since the far edges are exclusive, the last pixel copied for 5 to 15 by 7 to 12 is (14,
        // 11).
        const int lastX = c.left + c.width - 1, lastY = c.top + c.height - 1;
        const std::vector<int> bottomRight = {Blue(lastX, lastY), Green(lastX, lastY), Red(lastX, lastY), 0};
        EXPECT_EQ(WrapperPixel(piece, c.width - 1, c.height - 1), bottomRight);
    }

    TMyFIPImage empty, piece;
    EXPECT_FALSE(empty.CopySubImage(piece, 0, 0, 1, 1));
    // Cutting into the source itself replaces it by the piece.
    ASSERT_TRUE(sheet.CopySubImage(sheet, 1, 2, 4, 6));
    // Columns 1 to 4 and rows 2 to 6 give 3 by 4. The source pixels must stay alive until the
    // piece has been cut, because both are the same object.
    ExpectGeometry(sheet, 3, 4, 32);
}

TEST_F(MyFIPImageTest, GetContentRect)
{
    struct Pixel
    {
        // The byte index selects a channel, so the cases show that any non-zero byte of a pixel
        // counts as content, the fourth one included.
        int x, row, byte;
    };
    struct Case
    {
        const char* name;
        int bpp;
        std::vector<Pixel> set; // one byte of the pixel made non-zero, in bitmap row order
        TMyRect expected;
    };
    // The rectangle starts at the smallest column and row found, and its size is the largest minus
    // the smallest plus 2. For pixels at columns 12 and 4 and rows 3 and 9 this gives (4, 3) with
    // 12 - 4 + 2 = 10 by 9 - 3 + 2 = 8.
    const Case cases[] = {
        {"all zero", 32, {}, TMyRect(0, 0, 0, 0)},
        {"single pixel", 32, {{5, 7, 3}}, TMyRect(5, 7, 2, 2)},
        {"first pixel", 32, {{0, 0, 0}}, TMyRect(0, 0, 2, 2)},
        {"last pixel", 32, {{19, 14, 1}}, TMyRect(19, 14, 2, 2)},
        {"two pixels", 32, {{12, 3, 2}, {4, 9, 0}}, TMyRect(4, 3, 10, 8)},
        {"grey", 8, {{7, 2, 0}, {9, 11, 0}}, TMyRect(7, 2, 4, 11)},
        {"24 bits", 24, {{3, 4, 2}}, TMyRect(3, 4, 2, 2)},
        {"16 bits", 16, {{6, 1, 1}, {6, 13, 0}}, TMyRect(6, 1, 2, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMyFIPImage image;
        image.SetSize(20, 15, c.bpp);
        // Clears whole rows with their padding, so the bytes set below are the only ones that are
        // not zero.
        for (int row = 0; row < 15; ++row)
            std::fill_n(image.GetBits() + row * image.GetPitch(), image.GetPitch(), 0);
        for (const Pixel& p : c.set)
            image.GetBits()[p.row * image.GetPitch() + p.x * c.bpp / 8 + p.byte] = 1;
        EXPECT_EQ(image.GetContentRect(), c.expected);
    }
    // An image that never got a size reports -1 for its geometry, yet the content rectangle has to
    // be empty.
    EXPECT_EQ(TMyFIPImage().GetContentRect(), TMyRect(0, 0, 0, 0));
}

TEST_F(MyFIPImageTest, FlipsMirrorRowsAndColumns)
{
    struct Case
    {
        const char* name;
        std::function<bool(TMyFIPImage&)> flip;
        // Works backwards from the result: for each place in the flipped picture it names the
        // pixel that has to be there. Horizontally, x = 5 shows what stood at 36 - 5 = 31.
        std::function<std::pair<int, int>(int, int)> sourceOf; // picture pixel that lands at (x, y)
    };
    const Case cases[] = {
        {"vertical", [](TMyFIPImage& i) { return i.FlipVertical(); },
         [](int x, int y) { return std::make_pair(x, kHeight - 1 - y); }},
        {"horizontal", [](TMyFIPImage& i) { return i.FlipHorizontal(); },
         [](int x, int y) { return std::make_pair(kWidth - 1 - x, y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMyFIPImage image;
        FillPicture(image);
        ASSERT_TRUE(c.flip(image));
        // Also shows that the wrapper's pixel pointer still matches the bitmap after the flip.
        ExpectGeometry(image, kWidth, kHeight, 32);
        for (const auto& [x, y] : kProbes) {
            const auto [sx, sy] = c.sourceOf(x, y);
            const std::vector<int> expected = {Blue(sx, sy), Green(sx, sy), Red(sx, sy), 0};
            EXPECT_EQ(WrapperPixel(image, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(MyFIPImageTest, SavedImagesReloadUnchanged)
{
    struct Case
    {
        const char* fileName;
        FREE_IMAGE_FORMAT format;
        int depth;
    };
    const Case cases[] = {{"saved32.bmp", FIF_BMP, 32},
                          {"saved24.bmp", FIF_BMP, 24},
                          {"saved16.bmp", FIF_BMP, 16},
                          {"saved32.png", FIF_PNG, 32},
                          {"saved24.tga", FIF_TARGA, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        TMyFIPImage image;
        FillPicture(image);
        // Converting before saving fixes the depth of the file, which is then expected to come
        // back unchanged.
        ASSERT_TRUE(image.ConvertToColorDepth(c.depth));
        ASSERT_TRUE(image.save(c.format, PathOf(c.fileName).c_str(), 0));

        TMyFIPImage reloaded;
        ASSERT_TRUE(reloaded.Load(PathOf(c.fileName)));
        ExpectGeometry(reloaded, kWidth, kHeight, c.depth);
        // Compares with the image in memory and not with the picture formulas, because the
        // conversion to 16 bits has already dropped low bits.
        for (const auto& [x, y] : kProbes)
            EXPECT_EQ(WrapperPixel(reloaded, x, y), WrapperPixel(image, x, y)) << x << "," << y;
    }
}

TEST_F(MyFIPImageTest, CopiesOwnTheirPixels)
{
    TMyFIPImage original;
    FillPicture(original);
    original.SetArchiveOffset(1234);

    TMyFIPImage copy(original);
    ExpectGeometry(copy, kWidth, kHeight, 32);
    // Different addresses prove that the pixels were copied; a shared bitmap would be released
    // twice.
    EXPECT_NE(copy.GetBits(), original.GetBits());
    EXPECT_EQ(copy.GetArchiveOffset(), 1234);
    EXPECT_EQ(WrapperPixel(copy, 18, 16), WrapperPixel(original, 18, 16));

    TMyFIPImage assigned;
    // The target already holds a smaller picture of another depth, so the assignment has to
    // replace both the bitmap and the remembered geometry.
    assigned.SetSize(2, 2, 8);
    assigned = original;
    ExpectGeometry(assigned, kWidth, kHeight, 32);
    EXPECT_NE(assigned.GetBits(), original.GetBits());

    // An archived image knows its size before its pixels are loaded; copies keep that size.
    struct Archived : TMyFIPImage
    {
        // Sets only the remembered figures: width, height, pitch, archive offset and depth. The
        // pitch agrees with the rest, as 64 pixels of 32 bits take 256 bytes.
        Archived() { SetCachedGeometry(64, 32, 256, 4096, 32); }
    };
    const Archived archived;
    // Copies only the base part of the derived object, which has no bitmap. The figures must come
    // from the remembered geometry, as FreeImage has none to report.
    const TMyFIPImage unloaded(archived);
    EXPECT_EQ(unloaded.GetBits(), nullptr);
    EXPECT_EQ(unloaded.GetWidth(), 64);
    EXPECT_EQ(unloaded.GetHeight(), 32);
    EXPECT_EQ(unloaded.GetPitch(), 256);
    EXPECT_EQ(unloaded.GetArchiveOffset(), 4096);
    EXPECT_EQ(unloaded.GetBitsPerPixel(), 32);

    // The target holds real pixels at this point. They must go, and the pointer with them, while
    // the size of the source is taken over.
    assigned = archived;
    EXPECT_FALSE(assigned.isValid());
    EXPECT_EQ(assigned.GetBits(), nullptr);
    EXPECT_EQ(assigned.GetWidth(), 64);
    EXPECT_EQ(assigned.GetArchiveOffset(), 4096);
}

TEST_F(MyFIPImageTest, FreeImageMessagesGoToTheMainLog)
{
    struct Case
    {
        int format;
        const char* message;
        const char* expected; // null: nothing is logged
    };
    // The unknown format is reported with an empty plugin name. The two texts mapped to null are
    // dropped, and the last case shows that one extra character is enough for a message to be
    // logged.
    const Case cases[] = {
        {FIF_PNG, "broken chunk", "\nFreeimage Error occured.\nFormat/Plugin: PNG\nError Message: broken chunk\n\n"},
        {FIF_UNKNOWN, "no format", "\nFreeimage Error occured.\nFormat/Plugin: \nError Message: no format\n\n"},
        {FIF_BMP, "Zlib error : buffer error", nullptr},
        {FIF_BMP, "warning: unknown bmp subtype with 7 planes", nullptr},
        // Only the exact text is harmless.
        {FIF_PNG, "Zlib error : buffer error!",
         "\nFreeimage Error occured.\nFormat/Plugin: PNG\nError Message: Zlib error : buffer error!\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The log keeps growing, so its size before the call marks where the text of this case
        // begins.
        const size_t before = LogText().size();
        GFX::HandleFreeImageMessage(c.format, c.message);
        const std::string added = LogText().substr(before);
        EXPECT_EQ(added, c.expected != nullptr ? c.expected : "");
    }

    // The installed handler hears FreeImage itself.
    GFX::InstallFreeImageMessageHandler();
    // The first eight bytes are the PNG signature, enough for the file to be taken for a PNG,
    // while what follows is no valid chunk.
    WriteBytes("bad.png", "\x89PNG\r\n\x1a\n but nothing follows");
    TMyFIPImage image;
    EXPECT_FALSE(image.Load(PathOf("bad.png")));
    EXPECT_NE(LogText().find("\nFreeimage Error occured.\nFormat/Plugin: PNG\nError Message: "), std::string::npos);

    // Without a main log nothing happens.
    m_log.reset();
    // Both calls have to return quietly, the second one with a null message.
    GFX::HandleFreeImageMessage(FIF_PNG, "after the log");
    GFX::HandleFreeImageMessage(FIF_PNG, nullptr);
}
