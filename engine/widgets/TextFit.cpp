#include "engine/widgets/TextFit.h"

#include "engine/render/BlitSource.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/VisResource.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TextLayout.h"

namespace GFX {

namespace {

constexpr uint8_t kVisibleWeight = 128;

// The box of the weights of at least kVisibleWeight in an 8-bit mask, in the mask's own pixels;
// empty when nothing in it is visible.
TMyRect VisibleBoxOfMask(TBlitSource& mask)
{
    if (mask.IsUnloaded() && !mask.Load())
        return TMyRect(0, 0, mask.GetWidth(), mask.GetHeight());
    mask.LockForBlit();
    const uint8_t* pixels = mask.GetDIB();
    int32_t left = mask.GetWidth(), top = mask.GetHeight(), right = -1, bottom = -1;
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        const uint8_t* row = pixels + std::ptrdiff_t(y) * mask.GetPitch();
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            if (row[x] < kVisibleWeight)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    mask.UnlockForBlit();
    if (right < 0)
        return TMyRect();
    return TMyRect(left, top, right - left + 1, bottom - top + 1);
}

// What can be seen of an image drawn at `place`: the box of its alpha mask there, or the whole
// place when it has no mask of its size.
TMyRect VisiblePartOf(TBlitSource& image, const TMyRect& place)
{
    TBlitSource* mask = image.FindAlphaSource();
    if (mask == nullptr || mask->GetWidth() != place.width || mask->GetHeight() != place.height)
        return place;
    const TMyRect box = VisibleBoxOfMask(*mask);
    return IsRectEmpty(box) ? TMyRect() : OffsetRectByPoint(box, place.origin);
}

int32_t OffsetOfLine(const std::vector<int32_t>& lineOffsets, std::size_t line)
{
    return line < lineOffsets.size() ? lineOffsets[line] : 0;
}

} // namespace

TTextClearance MeasureClearance(const TMyRect& text, const TMyRect& box)
{
    if (IsRectEmpty(text))
        return {box.width / 2, box.height / 2, box.width / 2, box.height / 2};
    const TMyPoint textEnd = RectBottomRight(text);
    const TMyPoint boxEnd = RectBottomRight(box);
    return {text.origin.x - box.origin.x, text.origin.y - box.origin.y, boxEnd.x - textEnd.x, boxEnd.y - textEnd.y};
}

bool KeepsMargin(const TTextClearance& clearance, const TTextMargin& margin)
{
    return clearance.Horizontal() >= margin.horizontal && clearance.Vertical() >= margin.vertical;
}

TMyRect DrawnTextRect(TFontBlitter& text)
{
    const TMyRect measured = text.GetCurrentRect();
    const TFontBlitImp* imp = text.GetFontBlitImp();
    if (imp == nullptr)
        return measured;
    // The pen walks the glyphs as the drawing does; each glyph adds the part of its image that can be
    // seen (outline and shadow included, the empty margin of its cell left out).
    const TFontResource& font = imp->GetFont();
    const std::vector<int32_t>& codes = imp->GetGlyphCodes();
    const std::vector<int32_t>& lineOffsets = text.GetLineOffsets();
    const TMyPoint origin = text.GetPenOrigin();
    TMyPoint pen(origin.x + OffsetOfLine(lineOffsets, 0), origin.y);
    int64_t pen64 = int64_t(pen.x) * TFontCharRes::kSubpixels;
    std::size_t line = 0;
    bool previousWasBreak = false;
    TMyRect drawn;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        const int32_t code = codes[index];
        if (IsLineBreakCode(code)) {
            pen.y += LineAdvance(font, previousWasBreak);
            pen.x = origin.x + (lineOffsets.empty() ? 0 : OffsetOfLine(lineOffsets, ++line));
            pen64 = int64_t(pen.x) * TFontCharRes::kSubpixels;
            previousWasBreak = true;
            continue;
        }
        previousWasBreak = false;
        TFontCharRes* glyph = font.FindGlyph(code, TGlyphLookup::Quiet);
        if (glyph == nullptr)
            continue;
        const TMyRect place(TFontCharRes::PixelOfPen(pen64, glyph->GetXOffset64()), pen.y + glyph->GetYOffset(),
                            glyph->GetWidth(), glyph->GetHeight());
        drawn = UniteRects(drawn, VisiblePartOf(*glyph, place));
        pen64 += glyph->GetXAdvance64();
        if (index + 1 < codes.size())
            pen64 += int64_t(glyph->GetKerning(codes[index + 1])) * TFontCharRes::kSubpixels;
    }
    return drawn;
}

TMyRect VisibleImageRect(TDIBBlitter& image)
{
    const TMyRect whole = image.GetCurrentRect();
    auto* source = dynamic_cast<TBlitSource*>(image.GetAnimatorContainer().GetFrameResource());
    // A frame drawn in some other way than a plain image counts whole.
    return source != nullptr ? VisiblePartOf(*source, whole) : whole;
}

} // namespace GFX
