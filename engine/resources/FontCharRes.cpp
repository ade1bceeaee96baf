#include "engine/resources/FontCharRes.h"

namespace GFX {

TFontCharRes::TFontCharRes(const std::string& name, TImageArchive* archive, int32_t xAdvance, int32_t xOffset,
                           int32_t yOffset)
    : TColorDIBRes(name, archive), m_xAdvance(xAdvance), m_xOffset(xOffset), m_yOffset(yOffset)
{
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
