/*
 * Walks a blitter tree depth first with an explicit stack of levels instead of recursion. The
 * constructor pushes the root. Each Next then takes the last unvisited child of the top level,
 * pushes the composites it enters and pops levels that have run out.
 */
#include "engine/render/BlitterTreeIterator.h"

#include <algorithm>

#include "engine/render/CompositeBlitter.h"

namespace GFX {

TBlitterTreeIterator::TBlitterTreeIterator(TCompositeBlitter& root, bool yieldComposites)
    : m_yieldComposites(yieldComposites)
{
    Enter(root, root.LocalToGlobalPoint(TMyPoint(0, 0), false));
    m_currentOrigin = m_levels.back().origin;
}

void TBlitterTreeIterator::Enter(TCompositeBlitter& composite, const TMyPoint& origin)
{
    m_levels.push_back(Level{&composite, composite.GetChildCount(), origin});
}

const TMyPoint& TBlitterTreeIterator::GetOrigin() const
{
    return m_currentOrigin;
}

bool TBlitterTreeIterator::Next()
{
    // Entering is put off until this call, so that SkipChildren can cancel it in between.
    if (m_pendingComposite != nullptr) {
        TCompositeBlitter* const composite = m_pendingComposite;
        m_pendingComposite = nullptr;
        Enter(*composite, AddPoints(m_currentOrigin, composite->GetOriginRef()));
    }
    while (!m_levels.empty()) {
        Level& level = m_levels.back();
        // The list may have shrunk since the last step; the clamp keeps the index inside it.
        level.remaining = std::min(level.remaining, level.composite->GetChildCount());
        if (level.remaining == 0) {
            m_levels.pop_back();
            continue;
        }
        --level.remaining;
        TBlitter* const child = level.composite->GetChild(level.remaining);
        const TMyPoint origin = level.origin;
        if (child->GetKind() == TBlitterKind::Composite) {
            auto* const composite = static_cast<TCompositeBlitter*>(child);
            if (m_yieldComposites) {
                m_current = child;
                m_currentOrigin = origin;
                m_pendingComposite = composite;
                return true;
            }
            // level must not be used after this call, because push_back may move the vector's
            // elements.
            Enter(*composite, AddPoints(origin, composite->GetOriginRef()));
            continue;
        }
        m_current = child;
        m_currentOrigin = origin;
        return true;
    }
    m_current = nullptr;
    return false;
}

} // namespace GFX
