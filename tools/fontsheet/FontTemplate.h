#pragma once

// Fills a font script template. Every "fontres" element of the template that holds a "render"
// child is rendered: the child names the font file, the pixel size and the glyph style; the tool
// writes the colour and alpha sheets named by the element's "dibres" and "alphares", sets its
// "lineheight", and replaces the "render" child by one "char" line per glyph and one "kerning" line
// per kerning pair of the face ("kerning" on the render element: the smallest amount kept, default
// 2 pixels, 0 for none). Everything else of the template is copied as it is.

#include <string>

namespace FontSheet {

struct FillReport
{
    int fonts = 0;
    int glyphs = 0;
    int kerningPairs = 0;
};

// Raises std::runtime_error naming the template, the element and the problem.
FillReport FillFontTemplate(const std::string& templatePath, const std::string& outputPath,
                            const std::string& sheetFolder);

} // namespace FontSheet
