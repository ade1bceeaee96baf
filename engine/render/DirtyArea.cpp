/*
 * Accumulates and resets the areas a blitter needs redrawn besides its current rect; zero size
 * means there is none.
 */
#include "engine/render/DirtyArea.h"

namespace GFX {

namespace {

void ShrinkToEmpty(TMyRect& rect)
{
    rect.width = 0;
    rect.height = 0;
}

} // namespace

void TDirtyArea::Add(const TMyRect& rect, const TMyRect& current)
{
    if (IsRectEmpty(m_extra))
        m_extra = rect;
    else
        m_extra = UniteRects(m_extra, IntersectRects(rect, current));
}

void TDirtyArea::Empty()
{
    ShrinkToEmpty(m_extra);
    ShrinkToEmpty(m_previous);
}

bool TDirtyArea::IsSettled(const TMyRect& current) const
{
    // An extra rect prevents settling even where it lies inside the current one.
    return IsRectEmpty(m_extra) && (IsRectEmpty(m_previous) || m_previous == current);
}

} // namespace GFX
