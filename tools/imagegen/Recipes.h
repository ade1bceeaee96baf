#pragma once

// One recipe per picture of the data set. A recipe paints its picture and writes its files (the
// colour image and, for pictures that are not rectangular, the 8-bit alpha image) into a folder.

#include <functional>
#include <string>
#include <vector>

namespace ImageGen {

// The font files the lettering uses; found when the build is configured.
struct RecipeFonts
{
    std::string title;    // display face for the logo and headings
    std::string text;     // plain face for small print
    std::string textBold; // its bold
};

struct Recipe
{
    std::string name;
    std::vector<std::string> files; // file names written, colour first
    std::function<void(const RecipeFonts& fonts, const std::string& folder)> paint;
};

const std::vector<Recipe>& AllRecipes();
// The mouse cursors (Cursors.cpp).
std::vector<Recipe> CursorRecipes();
// The front end's pictures (FrontEnd.cpp).
std::vector<Recipe> FrontEndRecipes();
// The game screen's script with its sheets (GameScreenKit.cpp).
std::vector<Recipe> GameScreenRecipes();
// The pages' pictures: story, help, ranks, high scores (PagesRecipes.cpp).
std::vector<Recipe> PagesRecipes();
// The temple map's pictures (TempleMap.cpp), and the files that recipe writes.
std::vector<Recipe> TempleMapRecipes();
std::vector<std::string> TempleMapFiles();
// The tutorials' pictures (Tutorial.cpp).
std::vector<Recipe> TutorialRecipes();
// The level editor's pictures (LevelEditorArt.cpp).
std::vector<Recipe> LevelEditorRecipes();

void PaintLoadingBackground(const RecipeFonts& fonts, const std::string& folder);
void PaintLogo(const RecipeFonts& fonts, const std::string& folder, const std::string& language);
void PaintStudioMark(const RecipeFonts& fonts, const std::string& folder);
void PaintPublisherMark(const RecipeFonts& fonts, const std::string& folder);
void PaintProgressBar(const RecipeFonts& fonts, const std::string& folder);
void PaintProgressFrame(const RecipeFonts& fonts, const std::string& folder);

// The screens' widgets (UiWidgets.cpp) and the engine test screen (TestScreen.cpp).
void PaintMessageBoxPanel(const RecipeFonts& fonts, const std::string& folder);
void PaintChoiceBoxPanel(const RecipeFonts& fonts, const std::string& folder);
void PaintBoxDim(const RecipeFonts& fonts, const std::string& folder);
// Normal, hover, pressed and disabled faces, "<prefix>-<state>.png" with their alpha images.
void PaintStoneButtons(const RecipeFonts& fonts, const std::string& folder, const std::string& prefix, int width);
void PaintCheckBoxes(const RecipeFonts& fonts, const std::string& folder);
void PaintSlider(const RecipeFonts& fonts, const std::string& folder);
void PaintEditField(const RecipeFonts& fonts, const std::string& folder);
void PaintListBox(const RecipeFonts& fonts, const std::string& folder);
void PaintToolTip(const RecipeFonts& fonts, const std::string& folder);
void PaintCounterSlot(const RecipeFonts& fonts, const std::string& folder);
void PaintTestBar(const RecipeFonts& fonts, const std::string& folder);
void PaintTestBackground(const RecipeFonts& fonts, const std::string& folder);
void PaintTestGems(const RecipeFonts& fonts, const std::string& folder);
// The board's resource scripts with their sheets (BoardScripts.cpp, BoardEffects.cpp). These write
// into the data folder itself: the script at its top, the sheets under "images/board".
void PaintBoardScript(const RecipeFonts& fonts, const std::string& folder);
void PaintBoardEmptyScript(const RecipeFonts& fonts, const std::string& folder);
void PaintBoardColourScript(const RecipeFonts& fonts, const std::string& folder, const std::string& colour);
void PaintBoardParticlesScript(const RecipeFonts& fonts, const std::string& folder);
void PaintGemsScript(const RecipeFonts& fonts, const std::string& folder);
void PaintGemFragmentsScript(const RecipeFonts& fonts, const std::string& folder);
// The developer's tweak panel (TweakSlider.cpp).
void PaintTweakSlider(const RecipeFonts& fonts, const std::string& folder);

} // namespace ImageGen
