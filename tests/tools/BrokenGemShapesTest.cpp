// A smashed gem breaks apart as one of the board's cut gems: the first frame of each colour's breaking
// has the outline of the board's resting gem of that colour, and of no other.

#include <array>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ReadWholeFile.h"
#include "tests/tools/GeneratedData.h"

using toolstest::Bitmap;
using toolstest::BuiltData;
using toolstest::LoadImage;
using toolstest::Overlap;

namespace {

constexpr const char* kColours[] = {"yellow", "red", "blue", "green", "pink", "tuerkis"};

// The nearly opaque pixels (a drop shadow is only half so) of one piece of a sheet, found by its
// name in the sheet's script.
std::vector<bool> Silhouette(const std::string& script, const std::string& sheet, const std::string& piece)
{
    const std::string text = testsupport::ReadWholeFile(BuiltData() + script);
    std::smatch found;
    const std::regex item("name=\"" + std::regex_replace(piece, std::regex(R"([.])"), R"(\.)") +
                          "\"[^>]*abscoords=\"(\\d+),(\\d+),(\\d+),(\\d+)\"");
    if (!std::regex_search(text, found, item)) {
        ADD_FAILURE() << piece << " is not in " << script;
        return {};
    }
    const std::array<int, 4> box = {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
    const Bitmap alpha = LoadImage(BuiltData() + sheet);
    if (!alpha) {
        ADD_FAILURE() << sheet;
        return {};
    }
    const int height = int(FreeImage_GetHeight(alpha.get()));
    std::vector<bool> inside;
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x)
            // FreeImage keeps the bottom row first.
            inside.push_back(FreeImage_GetScanLine(alpha.get(), height - 1 - y)[x] >= 200);
    return inside;
}

} // namespace

TEST(BrokenGemShapesTest, EachColoursBreakingStartsAsTheBoardsGemOfItsCut)
{
    std::vector<std::vector<bool>> board;
    for (const char* colour : kColours)
        board.push_back(
            Silhouette("gems.krc", "images/board/gems-alpha.png", std::string("gem-") + colour + "-noglow.bmp"));
    for (std::size_t c = 0; c < std::size(kColours); ++c) {
        const std::string name = std::string("broken-gem-") + kColours[c] + "_anim.bmp_00";
        const std::vector<bool> first = Silhouette("game-screen.krc", "images/game/game-broken-gems-alpha.png", name);
        ASSERT_EQ(first.size(), board[c].size()) << name << " is as large as the board's gem";
        EXPECT_GT(Overlap(first, board[c]), 0.95f) << name << " has the outline of gem-" << kColours[c];
        for (std::size_t other = 0; other < board.size(); ++other) {
            if (other != c) {
                EXPECT_LT(Overlap(first, board[other]), 0.9f) << name << " has the outline of gem-" << kColours[other];
            }
        }
    }
}
