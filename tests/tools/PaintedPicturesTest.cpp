// Pictures as the build paints them: the jungle backdrop's far temple stands on its hill with nothing
// grey beside it, and the ranks of one tier tell themselves apart.

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gtest/gtest.h>

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

Bitmap Load(const std::string& file, FREE_IMAGE_FORMAT format)
{
    const std::string path = std::string(MARROWDALE_DATA_DIR) + "/images/" + file;
    Bitmap loaded(FreeImage_Load(format, path.c_str(), 0), &FreeImage_Unload);
    if (!loaded)
        return Bitmap(nullptr, &FreeImage_Unload);
    return Bitmap(FreeImage_ConvertTo24Bits(loaded.get()), &FreeImage_Unload);
}

// The mean colour of a rectangle, rows counted from the top.
std::array<double, 3> MeanColour(FIBITMAP* bitmap, int left, int top, int width, int height)
{
    std::array<double, 3> sum{};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            RGBQUAD colour{};
            FreeImage_GetPixelColor(bitmap, unsigned(x), FreeImage_GetHeight(bitmap) - 1 - unsigned(y), &colour);
            sum[0] += colour.rgbRed;
            sum[1] += colour.rgbGreen;
            sum[2] += colour.rgbBlue;
        }
    for (double& channel : sum)
        channel /= width * height;
    return sum;
}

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
TEST(PaintedPicturesTest, TheFarTempleHasNoSmudgesBesideIt)
{
    const Bitmap image = Load("frontend/jungle-backdrop.jpg", FIF_JPEG);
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

// Each of the six tiers dresses its five ranks alike; what tells them apart is the ground behind the
// explorer, each rank of a tier on its own colour (and the gems along the top rim). Sampled beside the
// figure's feet, where only the ground shows.
TEST(PaintedPicturesTest, TheRanksOfATierStandOnGroundsOfTheirOwn)
{
    for (int tier = 0; tier < 6; ++tier) {
        std::vector<std::array<double, 3>> grounds;
        for (int step = 0; step < 5; ++step) {
            const std::string file = "pages/rank" + std::to_string(tier * 5 + step + 1) + ".png";
            const Bitmap image = Load(file, FIF_PNG);
            ASSERT_NE(image, nullptr) << file;
            grounds.push_back(MeanColour(image.get(), 24, 200, 30, 40));
        }
        for (std::size_t a = 0; a < grounds.size(); ++a)
            for (std::size_t b = a + 1; b < grounds.size(); ++b) {
                const double distance = std::hypot(grounds[a][0] - grounds[b][0], grounds[a][1] - grounds[b][1],
                                                   grounds[a][2] - grounds[b][2]);
                EXPECT_GT(distance, 12.0) << "tier " << tier + 1 << ": ranks " << a + 1 << " and " << b + 1;
            }
    }
}

} // namespace
