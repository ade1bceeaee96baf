/*
 * Keeps a glyph's placement metrics in whole pixels and, for the horizontal ones, in 1/64 pixel as
 * well, together with its kerning towards following glyphs.
 */
#include "engine/resources/FontCharRes.h"

#include <cstdlib>

namespace GFX {

TFontCharRes::TFontCharRes(const std::string& name, TImageArchive* archive, int32_t xAdvance, int32_t xOffset,
                           int32_t yOffset)
    : TColorDIBRes(name, archive), m_xAdvance(xAdvance), m_xOffset(xOffset), m_yOffset(yOffset),
      m_xAdvance64(xAdvance * kSubpixels), m_xOffset64(xOffset * kSubpixels)
{
}

namespace {
// To the nearest whole pixel, halves away from zero, as the scripts' values are rounded.
int32_t NearestPixel(int32_t subpixels)
{
    // Widened to 64 bits so that neither the absolute value nor the added half can overflow; 96
    // gives 2 and -96 gives -2.
    const int64_t half = TFontCharRes::kSubpixels / 2;
    const int64_t magnitude = (std::abs(static_cast<int64_t>(subpixels)) + half) / TFontCharRes::kSubpixels;
    return static_cast<int32_t>(subpixels < 0 ? -magnitude : magnitude);
}
} // namespace

void TFontCharRes::SetSubpixelMetrics(int32_t xAdvance64, int32_t xOffset64, int32_t yOffset64)
{
    m_xAdvance64 = xAdvance64;
    m_xOffset64 = xOffset64;
    m_xAdvance = NearestPixel(xAdvance64);
    m_xOffset = NearestPixel(xOffset64);
    m_yOffset = NearestPixel(yOffset64);
}

int32_t TFontCharRes::PixelOfPen(int64_t pen64, int32_t offset64)
{
    // The shift by 6 must match kSubpixels. It rounds down for negative sums too, so halves go up:
    // -32 gives 0, -33 gives -1.
    return static_cast<int32_t>((pen64 + offset64 + kSubpixels / 2) >> 6);
}

void TFontCharRes::AddKerning(int32_t followingGlyph, int32_t adjustment)
{
    m_kerning.insert({followingGlyph, adjustment});
}

int32_t TFontCharRes::GetKerning(int32_t followingGlyph) const
{
    const auto found = m_kerning.find(followingGlyph);
    return found != m_kerning.end() ? found->second : 0;
}

} // namespace GFX
