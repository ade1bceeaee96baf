/*
 * Loads a font through FreeType, renders single glyphs as coverage masks and lays a line of UTF-8
 * text out into one mask. RenderText drives the rest: it sets the size, decodes the text, renders
 * and kerns each character while measuring the line, then copies the glyphs into a mask of the
 * measured size. The pixel size is state of the face, so Render, Kerning, Ascender and Descender
 * answer for the size set last, and one must be set before they are used.
 */
#include "tools/imagegen/Lettering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ImageGen {

// The face belongs to the library, so it has to be released first. Either pointer may still be
// null when the constructor fails half way.
struct FontFace::Handles
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

// The handles are a complete member before the body runs, so a throw here still releases whatever
// was opened.
FontFace::FontFace(const std::string& path) : m_handles(std::make_unique<Handles>()), m_path(path)
{
    if (FT_Init_FreeType(&m_handles->library) != 0)
        throw std::runtime_error("FreeType could not start");
    if (FT_New_Face(m_handles->library, path.c_str(), 0, &m_handles->face) != 0)
        throw std::runtime_error("cannot open font file " + path);
    if (FT_Select_Charmap(m_handles->face, FT_ENCODING_UNICODE) != 0)
        throw std::runtime_error("font file " + path + " has no Unicode character map");
}

// Defaulted here and not in the header because unique_ptr needs the full Handles type to delete
// it.
FontFace::~FontFace() = default;

void FontFace::SetPixelSize(int pixels)
{
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(m_handles->face, 0, FT_UInt(pixels)) != 0)
        throw std::runtime_error("font " + m_path + " cannot be set to " + std::to_string(pixels) + " pixels");
}

void FontFace::SetPixelSize(int widthPixels, int heightPixels)
{
    if (FT_Set_Pixel_Sizes(m_handles->face, FT_UInt(widthPixels), FT_UInt(heightPixels)) != 0)
        throw std::runtime_error("font " + m_path + " cannot be set to " + std::to_string(widthPixels) + " x " +
                                 std::to_string(heightPixels) + " pixels");
}

// Index 0 is the font's missing-glyph entry. Render does not make this test and draws that entry
// for an unknown character, so callers who care ask here first.
bool FontFace::HasGlyph(char32_t character) const
{
    return FT_Get_Char_Index(m_handles->face, FT_ULong(character)) != 0;
}

FontFace::Glyph FontFace::Render(char32_t character) const
{
    FT_Face face = m_handles->face;
    const FT_Int32 flags = FT_LOAD_RENDER | (m_hinting ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    if (FT_Load_Char(face, FT_ULong(character), flags) != 0)
        throw std::runtime_error("font " + m_path + " cannot render character " + std::to_string(character));
    // The slot belongs to the face and is overwritten by the next load, which is why the pixels
    // are copied into the glyph's own mask.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // FreeType counts in 64ths of a pixel: an advance of 544 is 8.5 pixels and becomes 9.
    glyph.advance = int(std::lround(double(slot->advance.x) / 64.0));
    glyph.coverage = Mask(int(bitmap.width), int(bitmap.rows));
    // Rows are pitch bytes apart, which may be more than the width.
    for (int y = 0; y < int(bitmap.rows); ++y)
        for (int x = 0; x < int(bitmap.width); ++x)
            glyph.coverage.At(x, y) = float(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
    return glyph;
}

// Gives 0 when the font has no kerning or the lookup fails, so a missing pair never stops the
// layout.
int FontFace::Kerning(char32_t first, char32_t second) const
{
    FT_Face face = m_handles->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(first)), FT_Get_Char_Index(face, FT_ULong(second)),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return int(std::lround(double(delta.x) / 64.0));
}

bool FontFace::HasKerning() const
{
    return FT_HAS_KERNING(m_handles->face);
}

int FontFace::Ascender() const
{
    return int(std::ceil(double(m_handles->face->size->metrics.ascender) / 64.0));
}

// FreeType gives the descender as a negative number; -200 becomes 3.125 pixels and rounds up to 4.
int FontFace::Descender() const
{
    return int(std::ceil(double(-m_handles->face->size->metrics.descender) / 64.0));
}

std::u32string DecodeUtf8(const std::string& text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow; a stray continuation byte matches
        // no pattern and gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size())
            throw std::runtime_error("text is not valid UTF-8: " + text);
        // The mask drops the length bits. For C3 A9, C3 & 1F is 3, and 3 << 6 joined with 29 hex
        // gives E9, the letter é.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error("text is not valid UTF-8: " + text);
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

TextMask RenderText(FontFace& face, const std::string& utf8, int pixelSize, float tracking, int margin)
{
    face.SetPixelSize(pixelSize);
    const std::u32string text = DecodeUtf8(utf8);
    struct Placed
    {
        FontFace::Glyph glyph;
        float penX;
    };
    std::vector<Placed> placed;
    float pen = 0.0f;
    // Starting both at 0 keeps the pen's origin inside the mask even if the first glyph begins to
    // its right.
    int minX = 0, maxX = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        FontFace::Glyph glyph = face.Render(text[i]);
        minX = std::min(minX, int(std::floor(pen)) + glyph.left);
        maxX = std::max(maxX, int(std::ceil(pen)) + glyph.left + glyph.coverage.Width());
        placed.push_back({std::move(glyph), pen});
        pen += float(placed.back().glyph.advance) + tracking;
        if (i + 1 < text.size())
            pen += float(face.Kerning(text[i], text[i + 1]));
    }
    // Tracking was also added after the last glyph and is taken off again: two advances of 10 with
    // tracking 2 and no kerning end at 22, not 24. A trailing blank still counts by its advance.
    maxX = std::max(maxX, int(std::ceil(pen - tracking)));
    // Accents on capitals may rise above the ascender line; the mask grows rather than clip them.
    int ascender = face.Ascender(), descender = face.Descender();
    for (const Placed& p : placed) {
        ascender = std::max(ascender, p.glyph.top);
        descender = std::max(descender, p.glyph.coverage.Height() - p.glyph.top);
    }
    TextMask result;
    result.coverage = Mask(maxX - minX + 2 * margin, ascender + descender + 2 * margin);
    result.baseline = margin + ascender;
    for (const Placed& p : placed) {
        // Subtracting minX shifts a glyph that reaches left of the origin back inside: with margin
        // 2 and a first glyph at -1, ox is 2 + 1 + 0 - 1 = 2.
        const int ox = margin - minX + int(std::lround(p.penX)) + p.glyph.left;
        const int oy = result.baseline - p.glyph.top;
        for (int y = 0; y < p.glyph.coverage.Height(); ++y)
            for (int x = 0; x < p.glyph.coverage.Width(); ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= result.coverage.Width() || ty >= result.coverage.Height())
                    continue;
                float& v = result.coverage.At(tx, ty);
                // Neighbouring glyphs can overlap, so coverage is added up and capped at full.
                v = std::min(1.0f, v + p.glyph.coverage.At(x, y));
            }
    }
    return result;
}

} // namespace ImageGen
