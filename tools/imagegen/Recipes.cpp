#include "tools/imagegen/Recipes.h"

namespace ImageGen {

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
    };
    return recipes;
}

} // namespace ImageGen
