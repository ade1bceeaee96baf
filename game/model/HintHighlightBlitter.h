#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Rect.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LineBlitter.h"

namespace NoNo {

// What a highlight points at and how it moves.
struct THighlightRequest
{
    GFX::TMyRect number;  // the hint number's screen rectangle
    GFX::TMyRect covered; // the union of the covered fields' rectangles
    float surfaceScale = 1.0f;
    float boardScale = 1.0f;
    bool row = true;
    bool otherSide = false;
    bool connectorDashesMove = false;
    bool frameDashesMove = false;
    bool fadeIn = false;
    GFX::TLineColour colour;
};

// A new composite under the parent at the depth, tagged "rowhighlight": a dashed connector with an
// arrowhead from the number to the frame, and the dashed frame around the covered fields, each a
// coloured line under a wider light one. The caller keeps it and removes or fades it.
GFX::TCompositeBlitter* CreateRowHighlight(GFX::TCompositeBlitter* parent, int32_t depth, const THighlightRequest& request);

} // namespace NoNo
