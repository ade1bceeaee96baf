#pragma once

// The game screen's pictures, painted into sheets of one script ("game-screen.krc", images under
// "images/game"): the carved frame with its time-lapse window, the sun, the golden doors and the
// temple carvings (GameScreenFrame.cpp); the tools, owl coins, glue pots, buttons, the professor
// with his speech bubbles, the badge, the highlights and the menu tablets (GameScreenKit.cpp).

#include <string>
#include <vector>

#include "tools/imagegen/FrameSheet.h"
#include "tools/imagegen/Recipes.h"

namespace ImageGen {

inline constexpr const char* kGameImagesFolder = "images/game";

// Design places the screen script relies on (1024x768 units).
struct GameScreenPlaces
{
    static constexpr int kBoardLeft = 25, kBoardTop = 45, kBoardRight = 685, kBoardBottom = 640;
    static constexpr int kWindowLeft = 759, kWindowTop = 591, kWindowWidth = 246, kWindowHeight = 177;
    static constexpr int kColumnLeft = 712;
};

std::vector<FrameSheet> PaintGameFrameSheets();
std::vector<FrameSheet> PaintGameKitSheets(const RecipeFonts& fonts);

// The recipe: paints every sheet and writes the script.
void PaintGameScreenScript(const RecipeFonts& fonts, const std::string& folder);
// The files that recipe writes, script first.
std::vector<std::string> GameScreenFiles();

} // namespace ImageGen
