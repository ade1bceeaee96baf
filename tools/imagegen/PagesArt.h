#pragma once

// The painters of the pages' pictures (story comics, help pages, introductions, ranks, the
// high-score and rank panels, the fountain's gems), shared by their recipes in PagesRecipes.cpp.

#include <string>
#include <vector>

#include "tools/imagegen/Raster.h"
#include "tools/imagegen/Recipes.h"

namespace ImageGen {

// The full-screen backgrounds (1024 x 768 JPEG) of the comic, story and introduction pages, by page:
// "s150_comic_a", "s150_comic_b", "s160_comic_a" ... "s160_comic_d", "s165_story", "s170_comic",
// "s86_endlosmodus", "s87_bonuslevel", "s95_endscreen".
void PaintStoryPage(const std::string& page, const std::string& path);
// The help pages' backgrounds with their board pictures: "s80_overlapping" ... "s85_gap".
void PaintHelpPage(const RecipeFonts& fonts, const std::string& page, const std::string& path);
// The rank picture of rank index 0 ... 29 (240 x 300, colour and alpha).
void PaintRankPicture(int rankIndex, const std::string& folder, const std::string& name);

// A canvas cut down to size x size by averaging blocks (the source must be square).
Canvas Shrunk(const Canvas& source, int size);

} // namespace ImageGen
