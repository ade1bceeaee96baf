// Picture files decoded once per run: a second load of an unchanged file is a copy from memory, a
// changed file is read again, and the memory held stays within its bound.
#include "engine/resources/SourceImageMemo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/MyFIPImage.h"
#include "engine/resources/ColorDIBRes.h"
#include "tests/engine/resources/ResourceBuilderFixture.h"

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

    // A built picture's rows, as the resource manager hands them out.
    std::vector<uint8_t> Pixels(const std::string& name)
    {
        auto& image = dynamic_cast<GFX::TColorDIBRes&>(manager->GetResource(name, true));
        std::vector<uint8_t> rows;
        const uint8_t* bits = image.GetDIB();
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            rows.insert(rows.end(), bits + std::ptrdiff_t(y) * image.GetPitch(),
                        bits + std::ptrdiff_t(y) * image.GetPitch() + std::ptrdiff_t(image.GetWidth()) * 4);
        return rows;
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

// The builds read the held picture itself, on worker threads too: it stays readable after the memo lets
// go of it, and a changed file lends nothing.
TEST_F(SourceImageMemoTest, APictureLentIsTheOneHeldAndOutlivesItsRelease)
{
    const std::string path = dataFolder + "sheet.png";
    WriteImage(path, 8, 6, 24);
    GFX::TSourceImageMemo memo(1 << 20);
    EXPECT_FALSE(memo.Lend(path)) << "nothing held yet";
    const std::shared_ptr<const GFX::TMyFIPImage> read = memo.Read(path);
    ASSERT_TRUE(read);
    const std::shared_ptr<const GFX::TMyFIPImage> lent = memo.Lend(path);
    EXPECT_EQ(lent.get(), read.get()) << "not a copy";
    memo.Clear();
    EXPECT_EQ(memo.GetHeldBytes(), 0u);
    EXPECT_EQ(TopLeft(*lent), Pattern(0, 0));

    ASSERT_TRUE(memo.Read(path));
    WriteImage(path, 9, 6, 24, [](int, int) { return 0x123456u; });
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    EXPECT_FALSE(memo.Lend(path));
    EXPECT_EQ(memo.GetHeldBytes(), 0u) << "the stale picture is let go";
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

// Once the builds have stopped for a few steps the pictures are let go; a load after that decodes
// the file again and gives the same picture, and the memo keeps it anew.
TEST_F(SourceImageMemoTest, IdlePicturesAreLetGoAndDecodedAgainWhenAskedFor)
{
    const std::string path = dataFolder + "sheet.png";
    WriteImage(path, 8, 6, 24);
    GFX::TSourceImageMemo memo(1 << 20);
    GFX::TMyFIPImage image;
    ASSERT_TRUE(memo.Load(path, image));
    const std::size_t held = memo.GetHeldBytes();
    ASSERT_GT(held, 0u);
    for (int32_t step = 1; step < GFX::TSourceImageMemo::kIdleStepsBeforeRelease; ++step) {
        EXPECT_EQ(memo.ReleaseIfIdle(), 0u) << step;
        // A load in between starts the count again.
        ASSERT_TRUE(memo.Load(path, image));
    }
    for (int32_t step = 1; step < GFX::TSourceImageMemo::kIdleStepsBeforeRelease; ++step)
        EXPECT_EQ(memo.ReleaseIfIdle(), 0u) << step;
    EXPECT_EQ(memo.ReleaseIfIdle(), held);
    EXPECT_EQ(memo.GetHeldBytes(), 0u);
    EXPECT_EQ(memo.ReleaseIfIdle(), 0u);

    const uint64_t hits = memo.GetHitCount();
    GFX::TMyFIPImage again;
    ASSERT_TRUE(memo.Load(path, again));
    EXPECT_EQ(memo.GetHitCount(), hits);
    EXPECT_EQ(again.GetWidth(), 8);
    EXPECT_EQ(TopLeft(again), Pattern(0, 0));
    EXPECT_EQ(memo.GetHeldBytes(), held);
    GFX::TMyFIPImage fromMemory;
    ASSERT_TRUE(memo.Load(path, fromMemory));
    EXPECT_EQ(memo.GetHitCount(), hits + 1);
}

// A script built again after the pictures were let go decodes its file anew and builds the same
// pixels as before.
TEST_F(SourceImageMemoTest, AScriptBuiltAfterTheReleaseBuildsTheSamePictures)
{
    WriteImage(dataFolder + "a.png", 20, 10, 24);
    WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 0.5f), 0.5f);
    const std::vector<uint8_t> first = Pixels("imageA");
    ASSERT_FALSE(first.empty());
    for (int32_t step = 0; step < GFX::TSourceImageMemo::kIdleStepsBeforeRelease; ++step)
        builder->ReleaseIdleSourceImages();
    ASSERT_EQ(builder->GetPictures().GetSourceImages().GetHeldBytes(), 0u);

    ASSERT_EQ(builder->LoadResourceScript("a.krc", true, 0.5f), 0.5f);
    EXPECT_TRUE(builder->IsBuildMode());
    EXPECT_EQ(builder->GetPictures().GetSourceImages().GetHitCount(), 0u);
    EXPECT_GT(builder->GetPictures().GetSourceImages().GetHeldBytes(), 0u);
    EXPECT_EQ(Pixels("imageA"), first);
}

// Building a script at a second scale in the same run reads its picture from memory.
TEST_F(SourceImageMemoTest, ASecondScaleDecodesNoPictureAgain)
{
    WriteImage(dataFolder + "a.png", 20, 10, 24);
    WriteScript("a.krc", "<jpgtodib><jpgres name=\"a.png\" resname=\"imageA\"/></jpgtodib>");
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 1.0f), 1.0f);
    ASSERT_EQ(builder->LoadResourceScript("a.krc", false, 0.5f), 0.5f);
    EXPECT_TRUE(builder->IsBuildMode());
    EXPECT_EQ(builder->GetPictures().GetSourceImages().GetHitCount(), 1u);
}

} // namespace
