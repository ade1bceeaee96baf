#pragma once

#include <cstdint>

#include "engine/widgets/LineBlitter.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoardRow;

// What the tutorial pages draw over the board and the buttons: the layer of their outlines, the
// outline of a whole line and the trap picture over a line's cursed fields (the ring that points at a
// button is TButtonHighlight).
class TTutorialScreenEffects
{
public:
    static constexpr const char* kLayerTag = "hintblockhighlights";
    static constexpr int32_t kLayerDepth = 11;

    // A fresh empty layer under the screen for every outline of the pages; a layer left from an
    // earlier build of the screen goes.
    static GFX::TCompositeBlitter* CreateLayer(GFX::TCompositeBlitter& screen);
    // The layer of the screen, null without one.
    static GFX::TCompositeBlitter* FindLayer(GFX::TCompositeBlitter* screen);
    // Removes every outline of the layer; the number removed.
    static int32_t ClearLayer(GFX::TCompositeBlitter* layer);
    // The whole line and its hint outlined in the colour, its alpha scaled by the factor; null when
    // nothing of the line is on screen.
    static GFX::TCompositeBlitter* OutlineLine(GFX::TCompositeBlitter* layer, const TBoardRow& line,
                                               const GFX::TLineColour& colour, float factor);
    // Every cursed field of the line shows the tutorial's trap picture; with reveal every unbroken
    // gem shows its content too. The number of fields whose picture changed.
    static int32_t ShowLineContent(TBoardRow& line, bool reveal);
};

} // namespace NoNo
