#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Rect.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/VisibleGameObject.h"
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
GFX::TCompositeBlitter* CreateRowHighlight(GFX::TCompositeBlitter* parent, int32_t depth,
                                           const THighlightRequest& request);

class THintBlockBase;

// The highlight of a black hint block whose number is shown: from its number to the fields it
// covers, at the screen's surface scale and the board scale. Null when the block shows no number.
GFX::TCompositeBlitter* AnimateRowHighlight(const THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth,
                                            bool connectorDashesMove, bool frameDashesMove, GFX::TLineColour colour,
                                            const std::string& tag, bool otherSide, bool fadeIn);

// The tutorials' flash over a shown object: "tutorial_highlight.jpg" played forwards and back once
// over the duration, centred on the object, gone by itself afterwards. Null when the object is hidden.
GFX::TBlitter* ShowTutorialHighlight(const GFX::TVisibleGameObject& object, GFX::TCompositeBlitter* parent,
                                     int32_t durationMs);

} // namespace NoNo
