// The recipes of the pages' pictures: one per story or help page, the rank pictures, the treasure
// map, the high-score and rank panels with the row marker and speech bubble, and the gems of the
// high-score fountain.

#include <string>
#include <vector>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/PagesArt.h"
#include "tools/imagegen/PagesKit.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

// Each entry is used three ways: as the recipe name, as the file name and as the bare key handed
// to PaintStoryPage. For example "s165_story" gives the recipe "page-s165_story" and the file
// "page-s165_story.jpg", so renaming an entry changes all of them together.
const char* const kStoryPages[] = {"s150_comic_a",    "s150_comic_b",   "s160_comic_a", "s160_comic_b",
                                   "s160_comic_c",    "s160_comic_d",   "s165_story",   "s170_comic",
                                   "s86_endlosmodus", "s87_bonuslevel", "s95_endscreen"};
// Kept apart from the story pages because the help painter also takes the fonts.
const char* const kHelpPages[] = {"s80_overlapping", "s81_gegenstaende", "s82_farben",
                                  "s83_durchziehen", "s84_maus",         "s85_gap"};

// The fountain's gems, the board's six in three sizes ("gem1" ... "gem6", "gem11" ..., "gem21" ...).
struct FountainSize
{
    // Number of the size's first gem; the other five follow it, so 11 covers 11 to 16. The steps
    // of ten keep the three ranges from overlapping.
    int first;
    int size;
};
const FountainSize kFountainSizes[] = {{1, 34}, {11, 26}, {21, 18}};

// Lists two files for each name, the colour image before its alpha image, which is the order
// Recipe::files asks for. The list only declares the files, so it has to agree with the names the
// painters use.
std::vector<std::string> PictureFiles(const std::vector<std::string>& names)
{
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back(name + ".png");
        files.push_back(name + "-alpha.png");
    }
    return files;
}

// Counts from 1 while the loop that paints the ranks counts from 0 and adds 1 to the name. The 30
// stands in both places and has to change in both.
std::vector<std::string> RankNames()
{
    std::vector<std::string> names;
    for (int i = 1; i <= 30; ++i)
        names.push_back("rank" + std::to_string(i));
    return names;
}

// Walks the sizes and gems exactly as PaintFountainGems does, so that the declared names and the
// painted ones match.
std::vector<std::string> FountainNames()
{
    std::vector<std::string> names;
    for (const FountainSize& size : kFountainSizes)
        for (int i = 0; i < 6; ++i)
            names.push_back("fountain-gem" + std::to_string(size.first + i));
    return names;
}

// Paints four independent pictures, each in its own block so that its canvas and masks are
// released before the next begins. The two tablets share one noise source.
void PaintPanels(const RecipeFonts&, const std::string& folder)
{
    const Noise noise(0x71A5u);
    {
        Canvas panel(620, 520);
        PaintTablet(panel, noise, {10, 10, 610, 510}, 22.0f, 26.0f, 0.4f);
        WriteWithAlpha(panel, folder, "highscore-panel");
    }
    {
        Canvas marker(540, 34);
        Mask bar(540, 34);
        AddRoundedRect(bar, 2, 2, 538, 32, 14.0f);
        // The soft glow goes down first, so the gold line painted next stays sharp on top of it.
        marker.Paint(Blur(bar, 3.0f), Palette::kTurquoise, 0.55f);
        Mask core(540, 34);
        AddRoundedRect(core, 6, 6, 534, 28, 10.0f);
        // Subtracting the core from its widened copy leaves only a thin ring, so the middle of the
        // marker keeps just the translucent glow.
        marker.Paint(Subtract(Dilate(core, 1.5f), core), Palette::kGoldLight, 0.9f);
        WriteWithAlpha(marker, folder, "highscore-marker");
    }
    {
        Canvas panel(900, 660);
        PaintTablet(panel, noise, {10, 10, 890, 650}, 24.0f, 28.0f, 0.5f);
        WriteWithAlpha(panel, folder, "rank-panel");
    }
    {
        // Room for two or three lines of the statue's words, no more: a taller body looks empty.
        Canvas bubble(460, 160);
        Mask shape(460, 160);
        AddRoundedRect(shape, 6, 6, 454, 116, 36.0f);
        // The tail starts at row 106, ten rows inside the body that ends at 116, so the two shapes
        // merge without a seam. Its tip at row 156 leaves four rows below it on the canvas.
        AddPolygon(shape, {{200, 106}, {260, 106}, {214, 156}});
        // Painted back to front: the shadow, then the rim, then the fill. Each layer composites
        // over the earlier ones, so another order would cover the rim or darken the bubble.
        PaintDropShadow(bubble, shape, 3, 4, 4.0f, 0.5f);
        bubble.Paint(Subtract(Dilate(shape, 2.5f), shape), Palette::kGold, 1.0f);
        // Mix does not clamp its factor, but the canvas has 160 rows, so y / 160 stays below 1.
        bubble.Paint(shape, [&](int, int y) { return Mix(Hex(0x2C3A34), Hex(0x141C18), float(y) / 160.0f); });
        WriteWithAlpha(bubble, folder, "speechbubble");
    }
}

// The file number is the size's first number plus the gem's index: the last gem of the third size
// is 21 + 5, "fountain-gem26".
void PaintFountainGems(const RecipeFonts&, const std::string& folder)
{
    for (const FountainSize& size : kFountainSizes)
        for (int i = 0; i < 6; ++i)
            WriteWithAlpha(PaintStillGem(size.size, GemColours()[std::size_t(i)]), folder,
                           "fountain-gem" + std::to_string(size.first + i));
}

} // namespace

// Only describes the pictures; nothing is painted until a recipe's paint function is called. The
// folder is joined to the file name without a separator, so it must already end in one.
std::vector<Recipe> PagesRecipes()
{
    std::vector<Recipe> recipes;
    for (const char* page : kStoryPages) {
        // The lambda captures this string by value because the recipe outlives the loop pass in
        // which the name exists.
        const std::string name = page;
        recipes.push_back(
            {"page-" + name, {"page-" + name + ".jpg"}, [name](const RecipeFonts&, const std::string& folder) {
                 PaintStoryPage(name, folder + "page-" + name + ".jpg");
             }});
    }
    for (const char* page : kHelpPages) {
        const std::string name = page;
        recipes.push_back(
            {"page-" + name, {"page-" + name + ".jpg"}, [name](const RecipeFonts& fonts, const std::string& folder) {
                 PaintHelpPage(fonts, name, folder + "page-" + name + ".jpg");
             }});
    }
    recipes.push_back({"rank-pictures", PictureFiles(RankNames()), [](const RecipeFonts&, const std::string& folder) {
                           for (int i = 0; i < 30; ++i)
                               PaintRankPicture(i, folder, "rank" + std::to_string(i + 1));
                       }});
    recipes.push_back({"treasuremap", PictureFiles({"treasuremap"}), [](const RecipeFonts&, const std::string& folder) {
                           WriteWithAlpha(PaintTreasureMap(560, 400), folder, "treasuremap");
                       }});
    recipes.push_back({"pages-panels",
                       PictureFiles({"highscore-panel", "highscore-marker", "rank-panel", "speechbubble"}),
                       PaintPanels});
    recipes.push_back({"fountain-gems", PictureFiles(FountainNames()), PaintFountainGems});
    return recipes;
}

} // namespace ImageGen
