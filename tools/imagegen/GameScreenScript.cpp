// The list of the game screen's sheets and the screen script that names them, written with their
// pictures.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/imagegen/GameScreenArt.h"
#include "tools/imagegen/Recipes.h"

namespace ImageGen {
namespace {

const char* const kSheetStems[] = {"game-wall",
                                   "game-timelapse",
                                   "game-sun",
                                   "game-doors",
                                   "game-carvings",
                                   "game-faces",
                                   "game-butterflies",
                                   "game-tools",
                                   "game-owls",
                                   "game-close",
                                   "game-professor",
                                   "profbubble-small",
                                   "profbubble-medium",
                                   "profbubble-large",
                                   "game-badge",
                                   "game-highlight",
                                   "game-meter",
                                   "game-meterfill",
                                   "game-marks",
                                   "game-menupanel",
                                   "game-tallypanel",
                                   "game-pausepanel",
                                   "game-arcadetallypanel",
                                   "game-overplate",
                                   "game-broken-gems"};

} // namespace

std::vector<std::string> GameScreenFiles()
{
    std::vector<std::string> files = {"game-screen.krc"};
    for (const char* stem : kSheetStems) {
        files.push_back(std::string(kGameImagesFolder) + "/" + stem + ".png");
        files.push_back(std::string(kGameImagesFolder) + "/" + stem + "-alpha.png");
    }
    return files;
}

void PaintGameScreenScript(const RecipeFonts& fonts, const std::string& folder)
{
    std::vector<FrameSheet> sheets = PaintGameFrameSheets();
    for (FrameSheet& sheet : PaintGameKitSheets(fonts))
        sheets.push_back(std::move(sheet));
    const std::string imagesFolder = folder + kGameImagesFolder + "/";
    std::filesystem::create_directories(imagesFolder);
    std::string text =
        "<?xml version=\"1.0\" ?>\n<!--\n"
        "    The game screen's pictures: the carved frame with the time-lapse window, sun, doors and\n"
        "    temple carvings, the wall's live faces and butterflies, the tool buttons, owl coins and glue\n"
        "    pots, the professor and his bubbles, badge, highlight, broken gem and the tablets of the\n"
        "    game menu, tally, pause and the game-over banner. Drawn for 1024x768; loaded at the\n"
        "    screen's scale.\n"
        "    Written at build time by tools/imagegen with its pictures; do not edit.\n-->\n"
        "<kscript>\n    <imagessubdir directory=\"" +
        std::string(kGameImagesFolder) + "\" />\n";
    std::size_t index = 0;
    for (const FrameSheet& sheet : sheets) {
        const std::vector<std::string> files = sheet.Files();
        if (index >= std::size(kSheetStems) || files.front() != std::string(kSheetStems[index]) + ".png")
            throw std::runtime_error("the game screen's sheets and their listed files disagree at " + files.front());
        ++index;
        text += sheet.Write(imagesFolder);
    }
    text += "</kscript>\n";
    const std::string path = folder + "game-screen.krc";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::vector<Recipe> GameScreenRecipes()
{
    return {{"game-screen", GameScreenFiles(), PaintGameScreenScript}};
}

} // namespace ImageGen
