#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace GFX {

// Where an image or a text is anchored on its position; scripts write "lu", "lm", "ll", "ml", "rl",
// "rm", "ru", "mu" and "m" for 0 to 8.
enum class THotspot : int32_t
{
    TopLeft = 0,
    LeftMiddle = 1,
    BottomLeft = 2,
    BottomMiddle = 3,
    BottomRight = 4,
    RightMiddle = 5,
    TopRight = 6,
    TopMiddle = 7,
    Centre = 8,
};

// The offset that anchors something of the size (width, height) at the hotspot; halves round
// toward zero.
TMyPoint HotspotOffset(const TMyPoint& size, THotspot hotspot);
// The point of the rect at the hotspot (right and bottom edges exclusive).
TMyPoint HotspotPoint(const TMyRect& rect, THotspot hotspot);

} // namespace GFX
