/*
 * Settles the alpha for a given time; the exact comparison reports even the smallest step as a
 * change.
 */
#include "engine/render/TransparentObject.h"

namespace GFX {

bool TTransparentObject::UpdateAlpha(const TMyTime& time)
{
    const float alpha = m_alphaFader ? static_cast<float>(m_alphaFader->GetFactor(time)) : m_targetAlpha;
    if (alpha == m_currentAlpha)
        return false;
    m_currentAlpha = alpha;
    return true;
}

} // namespace GFX
