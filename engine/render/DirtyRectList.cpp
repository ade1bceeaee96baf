#include "engine/render/DirtyRectList.h"

namespace GFX {

void TDirtyRectList::AddRect(const TMyRect& rect)
{
    if (IsRectEmpty(rect))
        return;
    m_clipRect = TMyRect();
    m_clipValid = false;
    TMyRect merged = rect;
    // Each swallowed rectangle can make the box overlap others that the smaller one missed, so the
    // search starts again with the grown box until it overlaps nothing.
    for (;;) {
        bool swallowed = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (RectsOverlap(*it, merged)) {
                merged = UniteRects(*it, merged);
                m_rects.erase(it);
                swallowed = true;
                break;
            }
        }
        if (!swallowed)
            break;
    }
    m_rects.push_back(merged);
}

const std::vector<TMyRect>& TDirtyRectList::ClipTo(const TMyRect& clip)
{
    if (m_clipValid && clip == m_clipRect)
        return m_clipped;
    m_clipped.clear();
    for (const TMyRect& rect : m_rects) {
        const TMyRect part = IntersectRects(rect, clip);
        if (!IsRectEmpty(part))
            m_clipped.push_back(part);
    }
    m_clipRect = clip;
    m_clipValid = true;
    return m_clipped;
}

} // namespace GFX
