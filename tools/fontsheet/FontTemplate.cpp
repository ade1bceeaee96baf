/*
 * Turns a font script template into a finished script and its sheet images. FillFontTemplate loads
 * the XML, hands each font that has a render child to RenderFont, and saves the document once all
 * of them are done. RenderFont reads the style, draws the glyphs, packs them, writes both sheets
 * and then edits the element in place. Two lists run in parallel there: rects[i] is the place of
 * glyphs[i], from packing to the written lines. Errors travel as exceptions that gain the row and
 * element at the bottom and the template's path at the top.
 */
#include "tools/fontsheet/FontTemplate.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <tinyxml.h>

#include "tools/fontsheet/Cp1252.h"
#include "tools/fontsheet/GlyphStyle.h"
#include "tools/fontsheet/SheetPacker.h"
#include "tools/imagegen/ImageFile.h"

namespace FontSheet {
namespace {

// Transparent pixels kept between glyphs: scaling the sheet to the smallest screen (a factor of
// 0.625 with a four-pixel filter) must not pull a neighbour's ink into a glyph.
constexpr int kGlyphGap = 4;

// Puts the row and element name before the message. FillFontTemplate adds the path of the template
// when it catches this.
class TemplateError : public std::runtime_error
{
public:
    TemplateError(const TiXmlElement& element, const std::string& what)
        : std::runtime_error("row " + std::to_string(element.Row()) + ", <" + element.ValueStr() + ">: " + what)
    {
    }
};

// Raises an error when the attribute is absent. An empty value passes, which is why RenderFont
// tests the sheet names again.
std::string Required(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    if (!value)
        throw TemplateError(element, std::string("attribute \"") + name + "\" is missing");
    return value;
}

// A missing attribute gives the fallback, but one that is present must parse to its last
// character: "12" is accepted, "12px" and an empty value raise an error.
float Number(const TiXmlElement& element, const char* name, float fallback)
{
    const char* value = element.Attribute(name);
    if (!value)
        return fallback;
    const std::string text = value;
    float result = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size())
        throw TemplateError(element, std::string("attribute \"") + name + "\" is not a number: " + text);
    return result;
}

ImageGen::Rgb Colour(const TiXmlElement& element, const char* name, ImageGen::Rgb fallback)
{
    const char* value = element.Attribute(name);
    if (!value)
        return fallback;
    const std::string text = value;
    std::uint32_t rgb = 0;
    // Parsing starts after the first character, which the next check requires to be '#'. An empty
    // text is not skipped into, as that would put the start past the end. "#8A7050" has seven
    // characters and gives 0x8A7050.
    const auto [end, error] = std::from_chars(text.data() + (text.empty() ? 0 : 1), text.data() + text.size(), rgb, 16);
    if (text.size() != 7 || text[0] != '#' || error != std::errc() || end != text.data() + text.size())
        throw TemplateError(element, std::string("attribute \"") + name + "\" is not a colour #RRGGBB: " + text);
    return ImageGen::Hex(rgb);
}

// Reads the attributes of the render element into a style. Those left out keep the style's own
// defaults or turn the effect off through a width or opacity of 0.
GlyphStyle ReadStyle(const TiXmlElement& render)
{
    GlyphStyle style;
    style.face = Required(render, "face");
    // The fallback 0 lies outside the permitted range, so leaving out the size is an error too.
    // Fractions are cut off before the check: 16.9 becomes 16.
    style.size = int(Number(render, "size", 0.0f));
    if (style.size < 4 || style.size > 400)
        throw TemplateError(render, "attribute \"size\" must be a pixel size from 4 to 400");
    style.widthPercent = int(Number(render, "width", 100.0f));
    if (style.widthPercent < 50 || style.widthPercent > 100)
        throw TemplateError(render, "attribute \"width\" must be a percentage from 50 to 100");
    const std::string hinting = render.Attribute("hinting") ? render.Attribute("hinting") : "light";
    if (hinting != "light" && hinting != "none")
        throw TemplateError(render, "attribute \"hinting\" must be light or none, not " + hinting);
    style.hinting = hinting == "light";
    style.top = Colour(render, "top", style.top);
    // Falls back to the top colour just read, so a template that names only "top" gets a flat
    // fill. This has to stay after the line that reads it.
    style.bottom = Colour(render, "bottom", style.top);
    style.outline = Colour(render, "outline", style.outline);
    style.outlineWidth = Number(render, "outlinewidth", 0.0f);
    style.shadow = Colour(render, "shadow", style.shadow);
    style.shadowX = int(Number(render, "shadowx", 0.0f));
    style.shadowY = int(Number(render, "shadowy", 0.0f));
    style.shadowBlur = Number(render, "shadowblur", 0.0f);
    style.shadowOpacity = Number(render, "shadowopacity", 0.0f);
    style.glow = Colour(render, "glow", style.glow);
    style.glowRadius = Number(render, "glowradius", 0.0f);
    style.glowOpacity = Number(render, "glowopacity", 0.0f);
    return style;
}

// The smallest kerning amount in pixels worth a line; 0 writes no kerning.
int KerningThreshold(const TiXmlElement& render)
{
    const float threshold = Number(render, "kerning", 2.0f);
    if (threshold < 0.0f)
        throw TemplateError(render, "attribute \"kerning\" must not be negative");
    // The fraction is dropped, so 2.5 acts as 2, and 0.5 becomes 0 and switches kerning off.
    return int(threshold);
}

// Kerning lines are script elements the game counts one by one while it loads (its progress bar
// steps once per element), so only the pairs that show are kept: letters, digits and the
// punctuation that sits beside them.
bool IsKerningCandidate(std::uint8_t id)
{
    // Accented letters fail this test although they are on the sheet, so no kerning line is
    // written for them.
    return (id >= '0' && id <= '9') || (id >= 'A' && id <= 'Z') || (id >= 'a' && id <= 'z') ||
           std::string_view(".,;:'\"-!?").find(char(id)) != std::string_view::npos;
}

// Keeps the Windows-1252 byte with its image, since the script names glyphs by that byte.
struct SheetGlyph
{
    std::uint8_t id;
    StyledGlyph glyph;
};

void SetInt(TiXmlElement& element, const char* name, int value)
{
    element.SetAttribute(name, value);
}

// Renders one font set and rewrites its element; returns the glyph and kerning counts.
std::pair<int, int> RenderFont(TiXmlElement& fontres, TiXmlElement& render, const std::string& sheetFolder)
{
    // Style, threshold and sheet names are all read first, so a bad attribute stops the run before
    // this font's sheets are written.
    const GlyphStyle style = ReadStyle(render);
    const int kerningThreshold = KerningThreshold(render);
    const std::string colourSheet = Required(fontres, "dibres");
    const std::string alphaSheet = Required(fontres, "alphares");
    if (colourSheet.empty() || alphaSheet.empty())
        throw TemplateError(fontres, "a rendered font needs both a \"dibres\" and an \"alphares\" file name");

    ImageGen::FontFace face(style.face);
    face.SetHinting(style.hinting);
    // The width is a whole-number share of the height: size 40 at 75 percent gives 30 by 40
    // pixels. The size must be set before any glyph is rendered or measured.
    face.SetPixelSize(style.size * style.widthPercent / 100, style.size);

    std::vector<SheetGlyph> glyphs;
    // Counted in an int, because a byte would wrap from 0xFF to 0 and the loop would not end.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const auto id = std::uint8_t(byte);
        if (!IsPrintableCp1252(id))
            continue;
        const char32_t character = Cp1252ToUnicode(id);
        // The blanks are always there; other characters only when the face draws them (the game
        // falls back to the plain letter for a missing accented one).
        if (!face.HasGlyph(character) && character != 0x20 && character != 0xA0)
            continue;
        glyphs.push_back({id, RenderStyledGlyph(face, character, style)});
    }
    // The loop above quietly leaves out characters the face lacks. These are mandatory, so a face
    // without one of them is refused here, before any sheet is written.
    for (const char32_t needed : std::u32string(U"AZaz\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00F1"))
        if (!face.HasGlyph(needed))
            throw TemplateError(render,
                                "font " + style.face + " lacks character U+" + std::to_string(std::uint32_t(needed)));

    std::vector<PackedRect> rects;
    for (const SheetGlyph& g : glyphs)
        rects.push_back({g.glyph.image.Width(), g.glyph.image.Height()});
    // Pack fills in x and y without reordering the vector, so index i still means the same glyph
    // in both lists.
    const SheetSize size = Pack(rects, kGlyphGap);
    ImageGen::Canvas sheet(size.width, size.height);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        sheet.Over(glyphs[i].glyph.image, rects[i].x, rects[i].y);
    // Both images come from the same canvas, so one set of coordinates in the script serves both
    // sheets.
    ImageGen::WriteColourImage(sheet, sheetFolder + colourSheet);
    ImageGen::WriteAlphaImage(sheet, sheetFolder + alphaSheet);

    fontres.RemoveChild(&render); // render is gone from here on
    // The y offsets below count from the line top, which lies one ascender above the baseline. The
    // descender adds the part beneath it.
    SetInt(fontres, "lineheight", face.Ascender() + face.Descender());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        TiXmlElement line("char");
        SetInt(line, "id", glyphs[i].id);
        SetInt(line, "x", rects[i].x);
        SetInt(line, "y", rects[i].y);
        SetInt(line, "width", rects[i].width);
        SetInt(line, "height", rects[i].height);
        SetInt(line, "xoffset", glyphs[i].glyph.xOffset);
        SetInt(line, "yoffset", glyphs[i].glyph.yOffset);
        SetInt(line, "xadvance", glyphs[i].glyph.xAdvance);
        // TinyXML inserts a copy, so the local element may go out of scope.
        fontres.InsertEndChild(line);
    }
    int pairs = 0;
    // Every ordered pair is tried, as "AV" and "VA" can have different amounts.
    if (face.HasKerning() && kerningThreshold > 0)
        for (const SheetGlyph& first : glyphs)
            for (const SheetGlyph& second : glyphs) {
                if (!IsKerningCandidate(first.id) || !IsKerningCandidate(second.id))
                    continue;
                const int amount = face.Kerning(Cp1252ToUnicode(first.id), Cp1252ToUnicode(second.id));
                // The threshold applies to the absolute amount: at 2, an amount of -2 is kept and
                // -1 is dropped.
                if (amount == 0 || std::abs(amount) < kerningThreshold)
                    continue;
                TiXmlElement line("kerning");
                SetInt(line, "first", first.id);
                SetInt(line, "second", second.id);
                SetInt(line, "amount", amount);
                fontres.InsertEndChild(line);
                ++pairs;
            }
    return {int(glyphs.size()), pairs};
}

} // namespace

// Fills the template font by font and returns the totals for the caller to print.
FillReport FillFontTemplate(const std::string& templatePath, const std::string& outputPath,
                            const std::string& sheetFolder)
{
    TiXmlDocument document;
    if (!document.LoadFile(templatePath, TIXML_ENCODING_UTF8))
        throw std::runtime_error(templatePath + ": row " + std::to_string(document.ErrorRow()) + ": " +
                                 document.ErrorDesc());
    TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "kscript")
        throw std::runtime_error(templatePath + ": the root element must be <kscript>");
    FillReport report;
    try {
        for (TiXmlElement* fontres = root->FirstChildElement("fontres"); fontres;
             fontres = fontres->NextSiblingElement("fontres")) {
            TiXmlElement* render = fontres->FirstChildElement("render");
            // A font without a render child stays as the template has it and is not counted in the
            // report.
            if (!render)
                continue;
            const auto [glyphs, pairs] = RenderFont(*fontres, *render, sheetFolder);
            ++report.fonts;
            report.glyphs += glyphs;
            report.kerningPairs += pairs;
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(templatePath + ": " + e.what());
    }
    // Reached only when every font succeeded. After a failure no script is written, though sheets
    // of earlier fonts may already be in the folder.
    if (!document.SaveFile(outputPath))
        throw std::runtime_error("cannot write " + outputPath);
    return report;
}

} // namespace FontSheet
