/*
 * Assembles the single list of recipes that the image generator works from. Recipes for the common
 * pictures are written out here, those for the board are generated from script and sheet names,
 * and groups defined elsewhere are appended at the end. Each entry pairs the files it declares
 * with the function that paints them, and nothing here checks one against the other, so both have
 * to be edited together. Building the list paints nothing; the work happens when a recipe's paint
 * function is called.
 */
#include "tools/imagegen/Recipes.h"

#include <initializer_list>

namespace ImageGen {
namespace {
// Appends the recipes that live in their own files.
std::vector<Recipe> WithMore(std::vector<Recipe> recipes, std::initializer_list<std::vector<Recipe>> groups)
{
    // The elements of an initializer list are const, so the recipes are copied out of the groups
    // and not moved.
    for (const std::vector<Recipe>& more : groups)
        recipes.insert(recipes.end(), more.begin(), more.end());
    return recipes;
}
} // namespace

namespace {

// A board script and its sheets ("<stem>.png" and, unless additive, "<stem>-alpha.png").
std::vector<std::string> BoardFiles(const std::string& script, const std::vector<std::string>& sheets,
                                    const std::vector<std::string>& additiveSheets = {})
{
    // The script comes first, then each sheet with its alpha image, then the additive sheets. The
    // "gems" recipe, with four sheets and two additive ones, therefore declares 1 + 4 * 2 + 2 = 11
    // files.
    std::vector<std::string> files = {script};
    for (const std::string& sheet : sheets) {
        // The path is relative to the data folder: sheets go under "images/board", while the
        // script stays at the top.
        files.push_back("images/board/" + sheet + ".png");
        files.push_back("images/board/" + sheet + "-alpha.png");
    }
    // Additive sheets have no alpha image, as black adds nothing when a picture is drawn
    // additively.
    for (const std::string& sheet : additiveSheets)
        files.push_back("images/board/" + sheet + ".png");
    return files;
}

// Yields five fixed recipes followed by one for each of the fifteen colours. The fixed painters
// already have the signature a recipe needs and are stored directly.
std::vector<Recipe> BoardRecipes()
{
    std::vector<Recipe> recipes = {
        {"board-processed",
         BoardFiles("board-processed.krc", {"board-tiles", "board-placeholder"}, {"board-glitter", "board-highlight"}),
         PaintBoardScript},
        {"board-empty-processed", BoardFiles("board-empty-processed.krc", {"board-empty"}), PaintBoardEmptyScript},
        {"board-particles",
         BoardFiles("board-particles.krc", {"particles-clouds", "particles-ash", "particles-shards"},
                    {"particles-lights"}),
         PaintBoardParticlesScript},
        {"gems",
         BoardFiles("gems.krc", {"gems", "gems-rain56", "gems-rain40", "gems-rain28"}, {"gems-bigglows", "gems-glows"}),
         PaintGemsScript},
        {"gem-fragments", BoardFiles("gem-fragments.krc", {"gem-fragments"}), PaintGemFragmentsScript},
    };
    // The colour word goes into the recipe name, the script name, the sheet name and the painter's
    // argument. "red" gives "board-red-processed.krc" with the sheet "board-red", so a new colour
    // needs only a new word here, provided the painter knows it.
    for (const char* colour : {"lgreen", "red", "orange", "yellow", "blue", "white", "black", "lblue", "purple", "pink",
                               "brown", "dgreen", "lgrey", "dgrey", "vdgrey"}) {
        const std::string name = colour;
        recipes.push_back({"board-" + name + "-processed",
                           BoardFiles("board-" + name + "-processed.krc", {"board-" + name}),
                           [name](const RecipeFonts& fonts, const std::string& folder) {
                               // Passes the captured colour as the extra argument that the recipe
                               // signature has no place for. The capture is by value because the
                               // recipe is called long after the loop has ended.
                               PaintBoardColourScript(fonts, folder, name);
                           }});
    }
    return recipes;
}

std::vector<Recipe> WithBoardRecipes(std::vector<Recipe> recipes)
{
    // The temporary list lives until the loop ends, so its recipes can be moved out one by one
    // without copying their strings and functions.
    for (Recipe& recipe : BoardRecipes())
        recipes.push_back(std::move(recipe));
    return recipes;
}

} // namespace

// Returns the complete list in a fixed order: the recipes written out below, then the board's,
// then the appended groups. Callers get a reference to one shared list and must not expect a fresh
// copy.
const std::vector<Recipe>& AllRecipes()
{
    // Where a painter takes more than the fonts and folder, a small lambda supplies the rest, such
    // as the logo's language. The others are named directly.
    const std::vector<Recipe> recipes = WithBoardRecipes({
        {"loading-background", {"loading-background.jpg"}, PaintLoadingBackground},
        {"logo-en",
         {"logo-en.png", "logo-en-alpha.png"},
         [](const RecipeFonts& fonts, const std::string& folder) { PaintLogo(fonts, folder, "en"); }},
        {"logo-de",
         {"logo-de.png", "logo-de-alpha.png"},
         [](const RecipeFonts& fonts, const std::string& folder) { PaintLogo(fonts, folder, "de"); }},
        {"logo-tq", {"logo-tq.png", "logo-tq-alpha.png"}, PaintStudioMark},
        {"publisherlogo", {"publisherlogo.png", "publisherlogo-alpha.png"}, PaintPublisherMark},
        {"loadingbar-fill", {"loadingbar-fill.png"}, PaintProgressBar},
        {"loadingbar-frame", {"loadingbar-frame.png", "loadingbar-frame-alpha.png"}, PaintProgressFrame},
        {"msgbox-panel", {"msgbox-panel.png", "msgbox-panel-alpha.png"}, PaintMessageBoxPanel},
        {"choicebox-panel", {"choicebox-panel.png", "choicebox-panel-alpha.png"}, PaintChoiceBoxPanel},
        {"box-dim", {"box-dim.png", "box-dim-alpha.png"}, PaintBoxDim},
        {"button",
         {"button-normal.png", "button-normal-alpha.png", "button-hover.png", "button-hover-alpha.png",
          "button-pressed.png", "button-pressed-alpha.png", "button-disabled.png", "button-disabled-alpha.png"},
         [](const RecipeFonts& fonts, const std::string& folder) { PaintStoneButtons(fonts, folder, "button", 160); }},
        {"widebutton",
         {"widebutton-normal.png", "widebutton-normal-alpha.png", "widebutton-hover.png", "widebutton-hover-alpha.png",
          "widebutton-pressed.png", "widebutton-pressed-alpha.png", "widebutton-disabled.png",
          "widebutton-disabled-alpha.png"},
         [](const RecipeFonts& fonts, const std::string& folder) {
             // Same painter as the ordinary button, with a width of 240 instead of 160. The prefix
             // begins each file name it writes, so it has to match the names listed above.
             PaintStoneButtons(fonts, folder, "widebutton", 240);
         }},
        {"checkbox",
         {"checkbox-empty.png", "checkbox-empty-alpha.png", "checkbox-ticked.png", "checkbox-ticked-alpha.png"},
         PaintCheckBoxes},
        {"slider",
         {"slider-track.png", "slider-track-alpha.png", "slider-knob.png", "slider-knob-alpha.png",
          "slider-knob-active.png", "slider-knob-active-alpha.png"},
         PaintSlider},
        {"editfield",
         {"editfield-frame.png", "editfield-frame-alpha.png", "editfield-caret.png", "editfield-caret-alpha.png"},
         PaintEditField},
        {"listbox",
         {"listbox-frame.png", "listbox-frame-alpha.png", "listbox-selection.png", "listbox-selection-alpha.png"},
         PaintListBox},
        {"tooltip",
         {"tooltip-popup.png", "tooltip-popup-alpha.png", "hint-medallion.png", "hint-medallion-alpha.png"},
         PaintToolTip},
        {"lcd-slot", {"lcd-slot.png", "lcd-slot-alpha.png"}, PaintCounterSlot},
        {"testbar", {"testbar-fill.png", "testbar-frame.png", "testbar-frame-alpha.png"}, PaintTestBar},
        {"test-background", {"test-background.jpg"}, PaintTestBackground},
        {"test-gems",
         {"gem-turquoise.png", "gem-turquoise-alpha.png", "gem-emerald.png", "gem-emerald-alpha.png", "gem-amber.png",
          "gem-amber-alpha.png"},
         PaintTestGems},
        {"tweakslider", {"tweakslider-track.jpg", "tweakslider-button.jpg"}, PaintTweakSlider},
    });
    // Initialised on the first call only and kept until the program ends, which keeps the returned
    // reference valid. A new group of recipes joins the list by being added here, and its place
    // decides where its recipes appear.
    static const std::vector<Recipe> all = WithMore(recipes, {
                                                                 CursorRecipes(),
                                                                 FrontEndRecipes(),
                                                                 GameScreenRecipes(),
                                                                 PagesRecipes(),
                                                                 TempleMapRecipes(),
                                                                 TutorialRecipes(),
                                                                 LevelEditorRecipes(),
                                                             });
    return all;
}

} // namespace ImageGen
