// imagegen <output-folder> [image names...]: paints the named pictures of the data set (all of them
// when none is named) into the folder. "imagegen --list" prints each picture's name and files.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/imagegen/Recipes.h"

namespace {

ImageGen::RecipeFonts BuiltInFonts()
{
    return {MARROWDALE_FONT_TITLE, MARROWDALE_FONT_TEXT, MARROWDALE_FONT_TEXT_BOLD};
}

const ImageGen::Recipe* FindRecipe(const std::string& name)
{
    for (const ImageGen::Recipe& recipe : ImageGen::AllRecipes())
        if (recipe.name == name)
            return &recipe;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const ImageGen::Recipe& recipe : ImageGen::AllRecipes()) {
            std::printf("%s", recipe.name.c_str());
            for (const std::string& file : recipe.files)
                std::printf(" %s", file.c_str());
            std::printf("\n");
        }
        return 0;
    }
    // An option it does not know is never taken for the output folder.
    if (argc < 2 || argv[1][0] == '-') {
        const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
        std::fprintf(help ? stdout : stderr, "usage: %s <output-folder> [image names...]\n       %s --list\n", argv[0],
                     argv[0]);
        return help ? 0 : 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    try {
        std::filesystem::create_directories(folder);
        if (argc == 2) {
            for (const ImageGen::Recipe& recipe : ImageGen::AllRecipes())
                recipe.paint(BuiltInFonts(), folder);
            return 0;
        }
        for (int i = 2; i < argc; ++i) {
            const ImageGen::Recipe* recipe = FindRecipe(argv[i]);
            if (!recipe) {
                std::fprintf(stderr, "imagegen: no picture named %s (see --list)\n", argv[i]);
                return 2;
            }
            recipe->paint(BuiltInFonts(), folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imagegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
