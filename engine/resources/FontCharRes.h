#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/resources/ColorDIBRes.h"

namespace GFX {

// One glyph of a bitmap font. The offsets place the glyph image relative to the pen; the advance
// moves the pen on, corrected by the kerning of the following glyph.
class TFontCharRes : public TColorDIBRes
{
public:
    TFontCharRes(const std::string& name, TImageArchive* archive, int32_t xAdvance, int32_t xOffset, int32_t yOffset);

    // Keeps the first adjustment given for a following glyph.
    void AddKerning(int32_t followingGlyph, int32_t adjustment);
    // The adjustment before the following glyph; 0 when none is known.
    int32_t GetKerning(int32_t followingGlyph) const;

    int32_t GetXAdvance() const { return m_xAdvance; }
    int32_t GetXOffset() const { return m_xOffset; }
    int32_t GetYOffset() const { return m_yOffset; }
    const std::map<int32_t, int32_t>& GetKerningMap() const { return m_kerning; }

private:
    int32_t m_xAdvance;
    int32_t m_xOffset;
    int32_t m_yOffset;
    std::map<int32_t, int32_t> m_kerning;
};

} // namespace GFX
