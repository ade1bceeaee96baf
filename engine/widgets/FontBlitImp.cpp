/*
 * Holds what is needed to draw one text and walks its glyph codes to blit them. DrawFontText keeps
 * a pen that moves right glyph by glyph and down at line breaks, and cuts each glyph to the clip
 * rectangle. Its steps must match those of the measuring code, or the text would not fill the
 * rectangle computed for it.
 */
#include "engine/widgets/FontBlitImp.h"

#include "engine/render/BlitSurface.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/widgets/TextLayout.h"

namespace GFX {

namespace {

int32_t OffsetOfLine(const std::vector<int32_t>& lineOffsets, std::size_t line)
{
    return line < lineOffsets.size() ? lineOffsets[line] : 0;
}

} // namespace

// The font is held by reference, so it must outlive this object; TFontBlitter checks that its font
// is still registered before each draw.
TFontBlitImp::TFontBlitImp(const TFontResource& font, std::vector<int32_t> glyphCodes, TBlitSurface* surface)
    : m_surface(surface), m_font(font), m_glyphCodes(std::move(glyphCodes))
{
}

TFontBlitImp::~TFontBlitImp() = default;

std::unique_ptr<TFontBlitImp> TFontBlitImp::Create(const TFontResource& font, std::vector<int32_t> glyphCodes,
                                                   TBlitSurface* surface)
{
    return std::unique_ptr<TFontBlitImp>(new TFontBlitImp(font, std::move(glyphCodes), surface));
}

void DrawFontText(const TFontBlitImp& imp, const TMyRect& clip, const TMyPoint& penOrigin, float alpha,
                  const std::vector<int32_t>& lineOffsets)
{
    TBlitSurface* surface = imp.GetSurface();
    if (surface == nullptr || IsRectEmpty(clip))
        return;
    const TFontResource& font = imp.GetFont();
    const std::vector<int32_t>& codes = imp.GetGlyphCodes();
    const int32_t lastRow = clip.origin.y + clip.height - 1;

    TMyPoint pen(penOrigin.x + OffsetOfLine(lineOffsets, 0), penOrigin.y);
    // Along a line the pen moves in 1/64 pixel (TFontCharRes), as the measuring does.
    int64_t pen64 = int64_t(pen.x) * TFontCharRes::kSubpixels;
    std::size_t line = 0;
    bool previousWasBreak = false;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        // Lines above the clip are still walked, because the pen and the line count depend on
        // them.
        if (pen.y > lastRow)
            break;
        const int32_t code = codes[index];
        if (IsLineBreakCode(code)) {
            pen.y += LineAdvance(font, previousWasBreak);
            pen.x = penOrigin.x;
            // The line number goes up before the look-up, so the first break selects entry 1;
            // entry 0 was used for the starting pen.
            if (!lineOffsets.empty())
                pen.x += OffsetOfLine(lineOffsets, ++line);
            pen64 = int64_t(pen.x) * TFontCharRes::kSubpixels;
            previousWasBreak = true;
            continue;
        }
        previousWasBreak = false;
        // The same look-up as the measuring, so that drawn and measured text agree. Quiet: the
        // layout has logged a missing character already, and a redraw must not log it again.
        TFontCharRes* glyph = font.FindGlyph(code, TGlyphLookup::Quiet);
        if (glyph == nullptr)
            continue;
        const TMyRect glyphRect(TFontCharRes::PixelOfPen(pen64, glyph->GetXOffset64()), pen.y + glyph->GetYOffset(),
                                glyph->GetWidth(), glyph->GetHeight());
        // Only the clip shrinks; the blit position stays the glyph's own corner, so a partly
        // hidden glyph is cut, not shifted.
        const TMyRect visible = IntersectRects(glyphRect, clip);
        if (!IsRectEmpty(visible)) {
            if (const std::shared_ptr<TBlitImp> blit = glyph->CreateBlitImp(*surface, 0))
                blit->Blit(visible, glyphRect.origin, alpha);
        }
        // Advances are in 1/64 pixel, kerning in whole pixels. From pen 640 (x 10), an advance of
        // 100 and a kerning of -1 lead to 676.
        pen64 += glyph->GetXAdvance64();
        if (index + 1 < codes.size())
            pen64 += int64_t(glyph->GetKerning(codes[index + 1])) * TFontCharRes::kSubpixels;
    }
}

} // namespace GFX
