#pragma once

#include <vector>

#include "engine/foundation/Rect.h"

namespace GFX {

// The screen rectangles that changed in one redraw, in screen coordinates. No two of them overlap:
// a rectangle that overlaps others swallows them into one bounding box. Lives for one redraw.
class TDirtyRectList
{
public:
    // Empty rectangles are ignored.
    void AddRect(const TMyRect& rect);
    // The rectangles intersected with the clip rectangle, empty results dropped, in list order.
    // Consecutive requests for the same clip rectangle reuse the previous result.
    const std::vector<TMyRect>& ClipTo(const TMyRect& clip);

    const std::vector<TMyRect>& GetRects() const { return m_rects; }
    bool IsEmpty() const { return m_rects.empty(); }

private:
    std::vector<TMyRect> m_rects;
    TMyRect m_clipRect;
    // False until the first clip and after every add: the cached clipped list no longer holds.
    bool m_clipValid = false;
    std::vector<TMyRect> m_clipped;
};

} // namespace GFX
