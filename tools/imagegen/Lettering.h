#pragma once

// Text through FreeType: one face at one pixel size, glyph coverage as masks, kerning, and whole
// lines laid out into one mask.

#include <memory>
#include <string>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

class FontFace
{
public:
    // Raises std::runtime_error naming the file when FreeType cannot open it.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    void SetPixelSize(int pixels);
    // Height and width of the em apart: a width below the height draws narrower letters.
    void SetPixelSize(int widthPixels, int heightPixels);
    // Hinting snaps stems to whole pixels: right for small text, worse for large display letters.
    void SetHinting(bool hinting) { m_hinting = hinting; }

    struct Glyph
    {
        Mask coverage;   // the rendered glyph, may be empty (a blank)
        int left = 0;    // pen x to the mask's left edge
        int top = 0;     // baseline up to the mask's top edge
        int advance = 0; // whole pixels
    };

    bool HasGlyph(char32_t character) const;
    Glyph Render(char32_t character) const;
    // Whole pixels to add to the advance of the first character when the second follows it.
    int Kerning(char32_t first, char32_t second) const;
    bool HasKerning() const;
    int Ascender() const;  // pixels above the baseline
    int Descender() const; // pixels below the baseline, positive
    const std::string& Path() const { return m_path; }

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::string m_path;
    bool m_hinting = true;
};

std::u32string DecodeUtf8(const std::string& text);

struct TextMask
{
    Mask coverage;
    int baseline = 0; // row of the baseline inside the mask
};

// One line of text with its kerning, extra tracking (pixels per gap) and a transparent margin on
// every side, tight around the ascender and descender lines.
TextMask RenderText(FontFace& face, const std::string& utf8, int pixelSize, float tracking, int margin);

} // namespace ImageGen
