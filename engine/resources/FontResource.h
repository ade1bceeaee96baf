#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/resources/VisResource.h"

namespace GFX {

class TFontCharRes;

// Whether a look-up writes a missing character to the main log. Measuring a text logs, so that a
// missing glyph shows up once whenever a text is laid out; drawing repeats the look-ups of that
// layout on every redraw and stays quiet.
enum class TGlyphLookup
{
    LogMissing,
    Quiet,
};

// A bitmap font: glyph resources by glyph index, in a normal and a strong (bold) set, and the line
// metrics of text layout. A glyph index is a character's byte taken as a signed value plus 128, so
// bytes 0x00-0x7F are 128-255 and bytes 0x80-0xFF are 0-127; strong glyphs are 1000 above. Index
// 138 (the byte 0x0A) and 1138 are line breaks. The glyphs belong to the resource manager; the font
// only points at them.
class TFontResource : public TVisResource
{
public:
    static constexpr int32_t kGlyphTableSize = 1500;
    static constexpr int32_t kStrongOffset = 1000;
    static constexpr int32_t kLineBreak = 138;
    static constexpr int32_t kStrongLineBreak = kStrongOffset + kLineBreak;

    // Spacings are percent of the line height; the line height is in pixels.
    TFontResource(int32_t emptyLineSpacing, int32_t lineHeight, int32_t lineSpacing, bool replaceSpecialCharacters);

    // Stores the glyph at the index (0-255), 1000 higher when strong. ParseException when the entry
    // is taken or the index lies outside 0-255.
    void AddCharacter(int32_t index, TFontCharRes& glyph, bool strong);

    // Width and height of the glyph stored at the index; (0, 0) when there is none.
    TMyPoint GetGlyphSize(int32_t index) const;
    // The stored glyph's implementation for the surface; empty when there is none.
    std::shared_ptr<TBlitImp> GetGlyphBlitImp(int32_t index, TBlitSurface& surface) const;
    // The glyph that draws the index: its own, else the left double quotation mark for a straight
    // one, else (when the font asks for it) the plain letter of an accented one. Null for a missing
    // character, which is logged unless the look-up is quiet.
    TFontCharRes* FindGlyph(int32_t index, TGlyphLookup lookup = TGlyphLookup::LogMissing) const;
    // The bounding box of the glyphs the text draws, the pen starting at `start`. Missing characters
    // add nothing and are logged unless the look-up is quiet.
    TMyRect MeasureText(std::span<const int32_t> indexes, const TMyPoint& start,
                        TGlyphLookup lookup = TGlyphLookup::LogMissing) const;

    // How far the pen moves over the first line of the text, in pixels: the width a blank text takes,
    // whose glyphs draw nothing for MeasureText to measure.
    int32_t MeasurePenAdvance(std::span<const int32_t> indexes) const;

    // The glyphs belong to the manager: nothing to free or count here.
    void Unload() override {}
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t /*index*/) const override { return GetName(); }
    // Loads every glyph of the table.
    bool Load() override;

    int32_t GetLineSpacing() const { return m_lineSpacing; }
    int32_t GetEmptyLineSpacing() const { return m_emptyLineSpacing; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    bool GetReplaceSpecialCharacters() const { return m_replaceSpecialCharacters; }

private:
    TFontCharRes* GlyphAt(int32_t index) const;

    int32_t m_lineSpacing;
    int32_t m_emptyLineSpacing;
    int32_t m_lineHeight;
    bool m_replaceSpecialCharacters;
    std::array<TFontCharRes*, kGlyphTableSize> m_glyphs{};
};

} // namespace GFX
