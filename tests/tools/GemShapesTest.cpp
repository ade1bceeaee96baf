// The gems painted outside the board (the high-score fountain's, in three sizes) are the board's cut
// gems: each of the six colours has an outline of its own, so two gems tell apart without colour.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/GeneratedData.h"

using toolstest::Bitmap;
using toolstest::BuiltData;
using toolstest::LoadImage;
using toolstest::Overlap;

namespace {

// The stone's pixels: nearly opaque (a drop shadow is only half so).
std::vector<bool> Silhouette(const std::string& path, unsigned& size)
{
    const Bitmap alpha = LoadImage(path);
    EXPECT_TRUE(alpha) << path;
    if (!alpha)
        return {};
    size = FreeImage_GetWidth(alpha.get());
    EXPECT_EQ(FreeImage_GetHeight(alpha.get()), size) << path;
    EXPECT_EQ(FreeImage_GetBPP(alpha.get()), 8u) << path;
    std::vector<bool> inside;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            inside.push_back(FreeImage_GetScanLine(alpha.get(), int(y))[x] >= 200);
    return inside;
}

} // namespace

TEST(GemShapesTest, TheFountainsSixGemsDifferInOutlineAtEverySize)
{
    struct Case
    {
        int first; // the number of the first of the six pictures of a size
        unsigned size;
    };
    const Case cases[] = {{1, 34}, {11, 26}, {21, 18}};
    for (const Case& c : cases) {
        std::vector<std::vector<bool>> gems;
        for (int i = 0; i < 6; ++i) {
            const std::string name = "fountain-gem" + std::to_string(c.first + i);
            unsigned size = 0;
            gems.push_back(Silhouette(BuiltData() + "images/pages/" + name + "-alpha.png", size));
            EXPECT_EQ(size, c.size) << name;
        }
        for (std::size_t a = 0; a < gems.size(); ++a)
            for (std::size_t b = a + 1; b < gems.size(); ++b)
                EXPECT_LT(Overlap(gems[a], gems[b]), 0.9f) << "fountain-gem" << c.first + int(a) << " and fountain-gem"
                                                           << c.first + int(b) << " have one outline";
    }
}
