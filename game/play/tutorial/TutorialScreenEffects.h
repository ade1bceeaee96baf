#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"
#include "engine/widgets/LineBlitter.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoardRow;

// What the tutorial pages draw over the board and the buttons: the layer of their outlines, the
// outline of a whole line, the trap picture over a line's cursed fields and the glowing ring that
// points the player at a button.
class TTutorialScreenEffects
{
public:
    static constexpr const char* kLayerTag = "hintblockhighlights";
    static constexpr int32_t kLayerDepth = 11;
    // In front of every element of the screen script, behind the board, the notes and the menu.
    static constexpr int32_t kButtonHighlightDepth = 6050;
    static constexpr int32_t kButtonHighlightMs = 1600;
    static constexpr int32_t kButtonHighlightRepeats = 6;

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
    // The pulsing ring centred on the point, tagged; it plays its rounds and goes by itself.
    static GFX::TBlitter* HighlightButton(GFX::TCompositeBlitter& parent, const GFX::TMyPoint& centre,
                                          const std::string& tag);
};

} // namespace NoNo
