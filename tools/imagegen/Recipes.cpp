#include "tools/imagegen/Recipes.h"

namespace ImageGen {
namespace {
// Appends the recipes that live in their own files.
std::vector<Recipe> WithMore(std::vector<Recipe> recipes, const std::vector<Recipe>& more)
{
    recipes.insert(recipes.end(), more.begin(), more.end());
    return recipes;
}
} // namespace

const std::vector<Recipe>& AllRecipes()
{
    static const std::vector<Recipe> recipes = {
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
    };
    static const std::vector<Recipe> all = WithMore(WithMore(recipes, CursorRecipes()), FrontEndRecipes());
    return all;
}

} // namespace ImageGen
