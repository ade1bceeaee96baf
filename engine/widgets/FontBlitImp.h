#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/BlitImp.h"

namespace GFX {

class TBlitSurface;
class TFontResource;

// The drawing state of one text: the font, the glyph codes and the target surface. It draws only
// through DrawFontText; its own Blit does nothing.
class TFontBlitImp : public TBlitImp
{
public:
    // A null surface gives an implementation that draws nothing.
    static std::unique_ptr<TFontBlitImp> Create(const TFontResource& font, std::vector<int32_t> glyphCodes,
                                                TBlitSurface* surface);
    ~TFontBlitImp() override;

    void Blit(const TMyRect& /*clip*/, const TMyPoint& /*position*/, float /*opacity*/) override {}
    bool NeedsBackground() const override { return true; }

    const TFontResource& GetFont() const { return m_font; }
    const std::vector<int32_t>& GetGlyphCodes() const { return m_glyphCodes; }
    TBlitSurface* GetSurface() const { return m_surface; }

private:
    TFontBlitImp(const TFontResource& font, std::vector<int32_t> glyphCodes, TBlitSurface* surface);

    TBlitSurface* m_surface;
    const TFontResource& m_font;
    std::vector<int32_t> m_glyphCodes;
};

// Draws the implementation's glyphs inside the clip rectangle, the pen starting at the origin (the
// pen's top-left, screen coordinates). Each line starts at the origin's x plus its line offset when
// offsets are given (a missing entry counts as 0). Glyphs are faded by the alpha; a code without a
// glyph is skipped without moving the pen, and drawing stops at the first glyph whose line starts
// below the clip.
void DrawFontText(const TFontBlitImp& imp, const TMyRect& clip, const TMyPoint& penOrigin, float alpha,
                  const std::vector<int32_t>& lineOffsets);

} // namespace GFX
