// Picture files decoded once per run: a second load of an unchanged file is a copy from memory, a
// changed file is read again, and the memory held stays within its bound.
#include "engine/resources/SourceImageMemo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/render/MyFIPImage.h"
#include "tests/resources/ResourceBuilderFixture.h"

using namespace buildertest;
namespace fs = std::filesystem;

namespace {

class SourceImageMemoTest : public BuilderFixture
{
protected:
    uint32_t TopLeft(const GFX::TMyFIPImage& image) const
    {
        // Rows are kept bottom-up; 24-bit pixels blue, green, red.
        const BYTE* pixel = image.GetBits() + std::size_t(image.GetPitch()) * std::size_t(image.GetHeight() - 1);
        return uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
    }
};

TEST_F(SourceImageMemoTest, AnUnchangedFileIsDecodedOnceAndAChangedOneAgain)
{
    const std::string path = dataFolder + "sheet.png";
    WriteImage(path, 8, 6, 24);
    GFX::TSourceImageMemo memo(1 << 20);
    GFX::TMyFIPImage first;
    ASSERT_TRUE(memo.Load(path, first));
    GFX::TMyFIPImage second;
    ASSERT_TRUE(memo.Load(path, second));
    EXPECT_EQ(memo.GetHitCount(), 1u);
    EXPECT_EQ(second.GetWidth(), 8);
    EXPECT_EQ(TopLeft(second), Pattern(0, 0));
    // Changing the copy handed out leaves the remembered picture as it was.
    second.GetBits()[std::size_t(second.GetPitch()) * 5] ^= 0xFF;
    GFX::TMyFIPImage third;
    ASSERT_TRUE(memo.Load(path, third));
    EXPECT_EQ(TopLeft(third), Pattern(0, 0));

    WriteImage(path, 9, 6, 24, [](int, int) { return 0x123456u; });
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    GFX::TMyFIPImage changed;
    ASSERT_TRUE(memo.Load(path, changed));
    EXPECT_EQ(memo.GetHitCount(), 2u);
    EXPECT_EQ(changed.GetWidth(), 9);
    EXPECT_EQ(TopLeft(changed), 0x123456u);

    fs::remove(path);
    GFX::TMyFIPImage gone;
    EXPECT_FALSE(memo.Load(path, gone));
}

TEST_F(SourceImageMemoTest, TheLeastRecentlyUsedPicturesGoBeyondTheBound)
{
    // Each 8 x 8 24-bit picture holds 8 rows of 24 bytes.
    GFX::TSourceImageMemo memo(2 * 8 * 24);
    for (const char* name : {"a.png", "b.png", "c.png"})
        WriteImage(dataFolder + name, 8, 8, 24);
    GFX::TMyFIPImage image;
    for (const char* name : {"a.png", "b.png", "a.png", "c.png", "a.png", "b.png"})
        ASSERT_TRUE(memo.Load(dataFolder + name, image)) << name;
    // a twice from memory; b was pushed out by c and read again.
    EXPECT_EQ(memo.GetHitCount(), 2u);
    EXPECT_LE(memo.GetHeldBytes(), std::size_t(2 * 8 * 24));
}

// Building a script at a second scale in the same run reads its picture from memory.
TEST_F(SourceImageMemoTest, ASecondScaleDecodesNoPictureAgain)
{
    WriteImage(dataFolder + "a.png", 20, 10, 24);
    WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 0.5f), 0.5f);
    EXPECT_TRUE(builder->IsBuildMode());
    EXPECT_EQ(builder->GetSourceImages().GetHitCount(), 1u);
}

} // namespace
