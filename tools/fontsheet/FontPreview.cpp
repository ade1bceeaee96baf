// fontpreview <fonts.krc> <sheet-folder> <preview.png>: sets one sample line in every font set of a
// finished font script, cut from its sheets by its own "char" and "kerning" lines, one set under the
// other on a stone-coloured ground. It reads the script the way the game does, so a glyph that is
// misplaced, clipped or missing shows here.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <tinyxml.h>

#include "tools/fontsheet/Cp1252.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Raster.h"

namespace {

// Lets the unique_ptr release a FreeImage bitmap, also when an exception leaves main's loop
// halfway through a font.
struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The format is detected from the file itself rather than from its extension. A null bitmap
// becomes an exception, so callers can use the result unchecked.
Bitmap LoadImage(const std::string& path)
{
    Bitmap bitmap(FreeImage_Load(FreeImage_GetFileType(path.c_str()), path.c_str()));
    if (!bitmap)
        throw std::runtime_error("cannot load " + path);
    return bitmap;
}

// A missing attribute and one that is no integer end in the same exception, which carries the row
// in the script.
int Int(const TiXmlElement& element, const char* name)
{
    int value = 0;
    if (element.QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        throw std::runtime_error("row " + std::to_string(element.Row()) + ": no integer \"" + name + "\"");
    return value;
}

// x, y, width and height cut the glyph out of the sheet. The offsets place that cut relative to
// the pen and the line top, and xAdvance moves the pen on.
struct Glyph
{
    int x, y, width, height, xOffset, yOffset, xAdvance;
};

// UTF-8 written as hex escapes. The literal is split before "42!" because a hex escape takes in
// every hex digit that follows, so 4 and 2 would become part of \x9E.
const char* const kSample = "Marrowdale: Bilderr\xC3\xA4tsel \xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F "
                            "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xA0\xC3\xA7\xC3\xB1 AVATAR \xE2\x80\x9E"
                            "42!\xE2\x80\x9C";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <fonts.krc> <sheet-folder> <preview.png>\n", argv[0]);
        return 2;
    }
    try {
        TiXmlDocument document;
        if (!document.LoadFile(argv[1]))
            throw std::runtime_error(std::string(argv[1]) + ": " + document.ErrorDesc());
        const std::string folder = std::string(argv[2]) + "/";
        // The ids in the script are Windows-1252 bytes, so the sample is converted once and then
        // looked up byte by byte.
        const std::string sample = FontSheet::Utf8ToCp1252(kSample);
        std::vector<ImageGen::Canvas> lines;
        for (const TiXmlElement* font = document.RootElement()->FirstChildElement("fontres"); font;
             font = font->NextSiblingElement("fontres")) {
            const Bitmap colour = LoadImage(folder + font->Attribute("dibres"));
            const Bitmap alpha = LoadImage(folder + font->Attribute("alphares"));
            std::map<int, Glyph> glyphs;
            std::map<std::pair<int, int>, int> kerning;
            // Both maps are filled before anything is drawn, so the order of the lines in the
            // script does not matter. When an id or a pair occurs twice, the later line replaces
            // the earlier one.
            for (const TiXmlElement* c = font->FirstChildElement(); c; c = c->NextSiblingElement()) {
                if (c->ValueStr() == "char")
                    glyphs[Int(*c, "id")] = {Int(*c, "x"),       Int(*c, "y"),       Int(*c, "width"),
                                             Int(*c, "height"),  Int(*c, "xoffset"), Int(*c, "yoffset"),
                                             Int(*c, "xadvance")};
                else if (c->ValueStr() == "kerning")
                    kerning[{Int(*c, "first"), Int(*c, "second")}] = Int(*c, "amount");
            }
            const int lineHeight = Int(*font, "lineheight");
            // The 24 extra rows leave 12 above and 12 below the line, room for outlines and
            // shadows that reach past it.
            ImageGen::Canvas line(1400, lineHeight + 24);
            int pen = 10;
            // The height of the colour sheet also flips the rows of the alpha sheet, so the two
            // must be equally tall.
            const int sheetHeight = int(FreeImage_GetHeight(colour.get()));
            for (std::size_t i = 0; i < sample.size(); ++i) {
                // Through unsigned char, because a plain char may be signed and bytes from 0x80 up
                // would then turn negative and match no id.
                const int id = static_cast<unsigned char>(sample[i]);
                const auto found = glyphs.find(id);
                // A character without a glyph is skipped and the pen stays where it is.
                if (found == glyphs.end())
                    continue;
                const Glyph& g = found->second;
                for (int y = 0; y < g.height; ++y) {
                    // FreeImage keeps rows bottom-up.
                    const BYTE* rgb = FreeImage_GetScanLine(colour.get(), sheetHeight - 1 - (g.y + y));
                    const BYTE* a = FreeImage_GetScanLine(alpha.get(), sheetHeight - 1 - (g.y + y));
                    for (int x = 0; x < g.width; ++x) {
                        // The colour sheet is read as three bytes a pixel, the alpha sheet as one.
                        const BYTE* p = rgb + (g.x + x) * 3;
                        line.Blend(pen + g.xOffset + x, 12 + g.yOffset + y,
                                   {float(p[FI_RGBA_RED]) / 255.0f, float(p[FI_RGBA_GREEN]) / 255.0f,
                                    float(p[FI_RGBA_BLUE]) / 255.0f},
                                   float(a[g.x + x]) / 255.0f);
                    }
                }
                pen += g.xAdvance;
                // The pair is looked up by this byte and the next one. An advance of 10 with an
                // amount of -2 moves the pen by 8.
                if (i + 1 < sample.size()) {
                    const auto k = kerning.find({id, static_cast<unsigned char>(sample[i + 1])});
                    if (k != kerning.end())
                        pen += k->second;
                }
            }
            lines.push_back(std::move(line));
        }
        int height = 0;
        for (const ImageGen::Canvas& line : lines)
            height += line.Height();
        // A script without fonts gives height 0; the canvas still gets one row.
        ImageGen::Canvas preview(1400, std::max(1, height));
        // Tiles of 125 by 60 pixels alternate between the two colours. Pixel (130, 10) gives 1 +
        // 0, the second colour; (130, 70) gives 1 + 1 = 2, the first again.
        preview.PaintAll([](int x, int y) {
            return ImageGen::Mix(ImageGen::Hex(0x8A7050), ImageGen::Hex(0x3E3226), float((x / 125 + y / 60) % 2));
        });
        int y = 0;
        for (const ImageGen::Canvas& line : lines) {
            preview.Over(line, 0, y);
            y += line.Height();
        }
        ImageGen::WriteColourImage(preview, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontpreview: %s\n", e.what());
        return 1;
    }
    return 0;
}
