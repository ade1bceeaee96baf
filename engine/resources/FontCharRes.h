#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/resources/ColorDIBRes.h"

namespace GFX {

// One glyph of a bitmap font. The offsets place the glyph image relative to the pen; the advance
// moves the pen on, corrected by the kerning of the following glyph. A font scaled for a smaller
// screen keeps its metrics in 1/64 pixel as well: the pen moves on by the exact scaled advance and
// each glyph lands at its exact place rounded once, so letters keep one baseline and even spacing.
class TFontCharRes : public TColorDIBRes
{
public:
    TFontCharRes(const std::string& name, TImageArchive* archive, int32_t xAdvance, int32_t xOffset, int32_t yOffset);

    static constexpr int32_t kSubpixels = 64;

    // The exact metrics in 1/64 pixel; the whole-pixel ones become their rounded values.
    void SetSubpixelMetrics(int32_t xAdvance64, int32_t xOffset64, int32_t yOffset64);

    // Keeps the first adjustment given for a following glyph.
    void AddKerning(int32_t followingGlyph, int32_t adjustment);
    // The adjustment before the following glyph; 0 when none is known.
    int32_t GetKerning(int32_t followingGlyph) const;

    int32_t GetXAdvance() const { return m_xAdvance; }
    int32_t GetXOffset() const { return m_xOffset; }
    int32_t GetYOffset() const { return m_yOffset; }
    int32_t GetXAdvance64() const { return m_xAdvance64; }
    // The whole pixel a glyph image starts at for a pen at pen64 (1/64 pixel).
    static int32_t PixelOfPen(int64_t pen64, int32_t offset64);
    int32_t GetXOffset64() const { return m_xOffset64; }
    const std::map<int32_t, int32_t>& GetKerningMap() const { return m_kerning; }

private:
    int32_t m_xAdvance;
    int32_t m_xOffset;
    int32_t m_yOffset;
    int32_t m_xAdvance64;
    int32_t m_xOffset64;
    std::map<int32_t, int32_t> m_kerning;
};

} // namespace GFX
