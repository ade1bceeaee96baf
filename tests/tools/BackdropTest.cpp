// The jungle backdrop as the build paints it: the far temple stands on its hill with nothing grey
// beside it.

#include <memory>
#include <string>

#include <FreeImage.h>
#include <gtest/gtest.h>

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

double Lightness(FIBITMAP* bitmap, int x, int y)
{
    RGBQUAD colour{};
    // FreeImage counts rows from the bottom.
    FreeImage_GetPixelColor(bitmap, unsigned(x), FreeImage_GetHeight(bitmap) - 1 - unsigned(y), &colour);
    return 0.2126 * colour.rgbRed + 0.7152 * colour.rgbGreen + 0.0722 * colour.rgbBlue;
}

// The temple's lowest step begins at x 684; the crowns of the trees around its foot stand in front of
// it. Left of it, at their height, the hazy hill goes on as it does further left: no crown standing
// apart as a darker smudge.
TEST(BackdropTest, TheFarTempleHasNoSmudgesBesideIt)
{
    const std::string path = std::string(MARROWDALE_DATA_DIR) + "/images/frontend/jungle-backdrop.jpg";
    Bitmap loaded(FreeImage_Load(FIF_JPEG, path.c_str(), JPEG_DEFAULT), &FreeImage_Unload);
    ASSERT_NE(loaded, nullptr) << path;
    Bitmap image(FreeImage_ConvertTo24Bits(loaded.get()), &FreeImage_Unload);
    ASSERT_NE(image, nullptr);

    double hill = 0;
    int samples = 0;
    for (int x = 560; x < 600; ++x)
        for (int y = 440; y < 462; ++y, ++samples)
            hill += Lightness(image.get(), x, y);
    hill /= samples;
    for (int x = 600; x < 670; ++x)
        for (int y = 440; y < 462; ++y)
            ASSERT_GT(Lightness(image.get(), x, y), hill - 15) << "a dark patch at " << x << ", " << y;
}

} // namespace
