// fontsheet <template.krc> <output.krc> <sheet-folder>: renders every font of a font script template
// into its colour and alpha sheets and writes the finished script (see FontTemplate.h).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/fontsheet/FontTemplate.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <template.krc> <output.krc> <sheet-folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::string sheetFolder = std::string(argv[3]) + "/";
        std::filesystem::create_directories(sheetFolder);
        const FontSheet::FillReport report = FontSheet::FillFontTemplate(argv[1], argv[2], sheetFolder);
        std::printf("fontsheet: %d font sets, %d glyphs, %d kerning pairs\n", report.fonts, report.glyphs,
                    report.kerningPairs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontsheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
