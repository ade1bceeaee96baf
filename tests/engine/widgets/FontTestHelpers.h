#pragma once

// A small bitmap font made in memory for the text tests, and a blitter-tree fixture that holds it.
// Every glyph is a solid rectangle of its own colour, so a test can tell from one pixel which glyph
// landed there. Line height 10; a line break moves down 12 (20 % spacing), after another break 15.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/TextLayout.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace fonttest {

constexpr uint32_t kColourA = 0xFF200000;
constexpr uint32_t kColourB = 0xFF004000;
constexpr uint32_t kColourC = 0xFF000060;
constexpr uint32_t kColourBoldB = 0xFF808000;
constexpr uint32_t kColourM = 0xFF00A0A0;
constexpr uint32_t kColourQuote = 0xFFC000C0;
constexpr uint32_t kColourDigit = 0xFFE0E0E0;

constexpr const char* kFontName = "testfont";

struct TGlyphShape
{
    char character;
    bool bold;
    int32_t width, height, xOffset, yOffset, xAdvance;
    uint32_t colour;
};

// a: 4 × 6 at (0, 4), advance 5. b: 4 × 8 at (1, 2), advance 6, kerning -2 before c. c: 3 × 6 at
// (0, 4), advance 4. Bold b: 5 × 8 at (0, 2), advance 7. m: 10 × 8 at (0, 2), advance 10. A blank
// has no ink and advances 3. The left double quotation mark (0x93) is 2 × 3 at (0, 0), advance 3;
// the straight one has no glyph. Digits, "x", ",", "." and ":" are 4 × 8 at (0, 2), advance 5.
inline constexpr TGlyphShape kGlyphs[] = {
    {'a', false, 4, 6, 0, 4, 5, kColourA},     {'b', false, 4, 8, 1, 2, 6, kColourB},
    {'c', false, 3, 6, 0, 4, 4, kColourC},     {'b', true, 5, 8, 0, 2, 7, kColourBoldB},
    {'m', false, 10, 8, 0, 2, 10, kColourM},   {'\x93', false, 2, 3, 0, 0, 3, kColourQuote},
    {'x', false, 4, 8, 0, 2, 5, kColourDigit}, {',', false, 4, 8, 0, 2, 5, kColourDigit},
    {'.', false, 4, 8, 0, 2, 5, kColourDigit}, {':', false, 4, 8, 0, 2, 5, kColourDigit},
    {'-', false, 4, 8, 0, 2, 5, kColourDigit},
};

inline GFX::TFontCharRes& AddGlyph(GFX::TResManager& manager, GFX::TFontResource& font, const std::string& fontName,
                                   char character, bool bold, int32_t width, int32_t height, int32_t xOffset,
                                   int32_t yOffset, int32_t xAdvance, uint32_t colour)
{
    const int32_t index = GFX::GlyphCodeOfByte(character, false);
    const std::string name = fontName + "#" + std::to_string(index) + (bold ? "b" : "");
    auto glyph = std::make_unique<GFX::TFontCharRes>(name, nullptr, xAdvance, xOffset, yOffset);
    // A glyph without ink (the blank) keeps an empty image that is never drawn or loaded.
    if (width > 0 && height > 0) {
        glyph->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(glyph->GetDIB() + std::ptrdiff_t(y) * glyph->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
    }
    GFX::TFontCharRes& registered = *glyph;
    manager.InsertResource(name, std::move(glyph), false);
    font.AddCharacter(index, registered, bold);
    return registered;
}

// Registers the test font under the name.
inline GFX::TFontResource& AddTestFont(GFX::TResManager& manager, const std::string& fontName = kFontName)
{
    auto owned = std::make_unique<GFX::TFontResource>(50, 10, 20, false);
    GFX::TFontResource& font = *owned;
    manager.InsertResource(fontName, std::move(owned), false);
    for (const TGlyphShape& shape : kGlyphs)
        AddGlyph(manager, font, fontName, shape.character, shape.bold, shape.width, shape.height, shape.xOffset,
                 shape.yOffset, shape.xAdvance, shape.colour);
    for (char digit = '0'; digit <= '9'; ++digit)
        AddGlyph(manager, font, fontName, digit, false, 4, 8, 0, 2, 5, kColourDigit);
    AddGlyph(manager, font, fontName, ' ', false, 0, 0, 0, 0, 3, 0);
    GFX::TFontResource& registered = dynamic_cast<GFX::TFontResource&>(manager.GetResource(fontName, false));
    dynamic_cast<GFX::TFontCharRes&>(manager.GetResource(fontName + "#226", false)).AddKerning(227, -2);
    return registered;
}

// A blitter tree on a 200 × 150 memory surface with the test font registered.
class FontTreeFixture : public blittertest::BlitterTreeFixture
{
protected:
    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        font = &AddTestFont(manager);
        surface->Fill(0);
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }

    static constexpr uint64_t kMB = 1048576;
    GFX::TResManager manager{256 * kMB, 200 * kMB};
    GFX::TFontResource* font = nullptr;
};

inline uint32_t Rgb(uint32_t colour)
{
    return colour & 0xFFFFFF;
}

} // namespace fonttest
