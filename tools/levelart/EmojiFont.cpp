/*
 * Opens a colour bitmap font through FreeType and turns single characters into RGBA images. The
 * constructor selects the bitmap size once, and each Render call loads a glyph into the face and
 * copies its pixels out, so the result does not depend on the font object.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

#include "tools/levelart/SourceImage.h"

namespace LevelArt {

struct EmojiFont::Handles
{
    // Null until opened; the constructor's clean-up relies on that to tell whether there is a face
    // to release.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

EmojiFont::EmojiFont(const std::string& path) : m_handles(std::make_unique<Handles>())
{
    if (FT_Init_FreeType(&m_handles->library) != 0) {
        throw std::runtime_error("FreeType cannot start");
    }
    // The colour font carries bitmap strikes only: select the first (the largest there is).
    if (FT_New_Face(m_handles->library, path.c_str(), 0, &m_handles->face) != 0 ||
        m_handles->face->num_fixed_sizes < 1 || FT_Select_Size(m_handles->face, 0) != 0) {
        // The destructor does not run when a constructor throws, so both handles are released
        // here, the face before its library.
        if (m_handles->face)
            FT_Done_Face(m_handles->face);
        FT_Done_FreeType(m_handles->library);
        throw std::runtime_error("cannot open the colour emoji font " + path);
    }
}

EmojiFont::~EmojiFont()
{
    FT_Done_Face(m_handles->face);
    FT_Done_FreeType(m_handles->library);
}

SourceImage EmojiFont::Render(char32_t character) const
{
    // Although const, this overwrites the face's one glyph slot, so two threads must not render
    // from the same object at once.
    FT_Face face = m_handles->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(character));
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw std::runtime_error("the emoji font has no picture for U+" + std::to_string(std::uint32_t(character)));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
        throw std::runtime_error("the emoji font's glyph is not a colour bitmap");
    SourceImage image;
    image.width = int(bitmap.width);
    image.height = int(bitmap.rows);
    image.rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = row + x * 4; // premultiplied B, G, R, A
            std::uint8_t* out = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            const int a = p[3];
            // Divides the alpha back out, rounded to nearest: c = 64 with a = 128 gives (16320 +
            // 64) / 128 = 128. Zero alpha gives 0 to avoid dividing by it, and the cap holds a
            // colour larger than its alpha within a byte.
            auto unpremultiply = [a](int c) { return std::uint8_t(a == 0 ? 0 : std::min(255, (c * 255 + a / 2) / a)); };
            out[0] = unpremultiply(p[2]);
            out[1] = unpremultiply(p[1]);
            out[2] = unpremultiply(p[0]);
            out[3] = std::uint8_t(a);
        }
    }
    return image;
}

} // namespace LevelArt
