#pragma once

#include "engine/foundation/Rect.h"

namespace GFX {

// What a blitter reports for redrawing besides its current rect: the area it covered before its last
// advance (the previous rect) and the area its content changed in (the extra dirty rect).
class TDirtyArea
{
public:
    const TMyRect& GetPrevious() const { return m_previous; }
    const TMyRect& GetExtra() const { return m_extra; }
    void SetPrevious(const TMyRect& rect) { m_previous = rect; }
    void SetExtra(const TMyRect& rect) { m_extra = rect; }
    // Grows the previous rect to include the current one, so that a vanishing area is redrawn.
    void KeepForRedraw(const TMyRect& current) { m_previous = UniteRects(m_previous, current); }
    // The first rectangle after a redraw is kept whole; later ones are clipped to the current rect.
    void Add(const TMyRect& rect, const TMyRect& current);
    void Empty();
    // Nothing beyond the current rect needs a redraw.
    bool IsSettled(const TMyRect& current) const;

private:
    TMyRect m_previous;
    TMyRect m_extra;
};

} // namespace GFX
