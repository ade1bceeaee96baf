// The blend self-test that the level editor starts: its two pictures, written where it is told.
#include "engine/selftests/BlendSelfTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/RasterOpKind.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

class BlendSelfTest : public ::testing::Test
{
protected:
    // The blend routines have to be installed before the self-test can run, and TearDown clears
    // them again so that they do not carry over into later tests.
    void SetUp() override { blittertest::InstallReferencePixelRoutines(); }
    void TearDown() override { GFX::ClearRasterOps(); }
};

TEST_F(BlendSelfTest, WritesItsPicturesIntoTheGivenFolder)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::path(MARROWDALE_TEST_BINARY_DIR) / "blend-self-test" / std::to_string(::getpid());
    // This removes the folder itself as well, so the self-test has to create it.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(GFX::TestBlendRoutines(folder.string()));
    fipImage whiteOnBlack;
    ASSERT_TRUE(whiteOnBlack.load((folder / "testwhiteonblack.bmp").c_str()));
    EXPECT_EQ(whiteOnBlack.getBitsPerPixel(), 24u);
    EXPECT_EQ(whiteOnBlack.getWidth(), 256u);
    // Pixel i is 255 blended over 0 with weight i: (255 × i) >> 8.
    EXPECT_EQ(whiteOnBlack.accessPixels()[3 * 255], (255 * 255) >> 8);
    // 255 × 128 is 32640, which gives 127. Even the full weight of 255 gives 254, not 255.
    EXPECT_EQ(whiteOnBlack.accessPixels()[3 * 128], (255 * 128) >> 8);
    fipImage greyOnGrey;
    ASSERT_TRUE(greyOnGrey.load((folder / "test200on100.bmp").c_str()));
    // Four bytes per pixel here: 20000 >> 8 is 78, so the byte is 178.
    EXPECT_EQ(greyOnGrey.accessPixels()[4 * 200], 100 + ((100 * 200) >> 8));
    std::filesystem::remove_all(folder);
}

} // namespace
