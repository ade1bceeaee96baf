/*
 * Works out anchors as offsets that are zero or negative for a normal size, to be added to a
 * position. The two switches settle x by column and y by row, independently.
 */
#include "engine/render/Hotspot.h"

namespace GFX {

TMyPoint HotspotOffset(const TMyPoint& size, THotspot hotspot)
{
    TMyPoint offset(0, 0);
    switch (hotspot) {
    case THotspot::BottomRight:
    case THotspot::RightMiddle:
    case THotspot::TopRight:
        offset.x = -size.x;
        break;
    case THotspot::BottomMiddle:
    case THotspot::TopMiddle:
    case THotspot::Centre:
        // The sign is applied before the division: a width of 5 gives -2.
        offset.x = -size.x / 2;
        break;
    default:
        break;
    }
    switch (hotspot) {
    case THotspot::BottomLeft:
    case THotspot::BottomMiddle:
    case THotspot::BottomRight:
        offset.y = -size.y;
        break;
    case THotspot::LeftMiddle:
    case THotspot::RightMiddle:
    case THotspot::Centre:
        offset.y = -size.y / 2;
        break;
    default:
        break;
    }
    return offset;
}

TMyPoint HotspotPoint(const TMyRect& rect, THotspot hotspot)
{
    // Subtracting the offset walks from the origin into the rect: with x 10 and width 5, Centre
    // gives 12 and TopRight 15.
    const TMyPoint offset = HotspotOffset(TMyPoint(rect.width, rect.height), hotspot);
    return TMyPoint(rect.origin.x - offset.x, rect.origin.y - offset.y);
}

} // namespace GFX
