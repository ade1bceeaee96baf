#pragma once

#include <cstdint>

#include "engine/foundation/Rect.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The tools' side of the game screen: the chosen tool's click, cursor, slider and highlighted button,
// and the ring that pulses over the button of the tool the player should take.
class TToolButtonsPresenter
{
public:
    static constexpr const char* kHandPulseTag = "handbuttonpulse";
    static constexpr const char* kHammerPulseTag = "hammerbuttonpulse";

    // The tool is chosen (quietly when the game chose it): no click for the owl, whose professor speaks;
    // its button's pulse ends. The buttons show the tool unless the mouse buttons are the tools.
    static void Chosen(GFX::TCompositeBlitter* screen, int32_t tool, bool quiet, bool buttonsShowTool);
    // A ring pulses over the middle of the button (at the fallback without one) until its tool is chosen
    // or the next pulse comes.
    static void Pulse(GFX::TCompositeBlitter& screen, GFX::TBlitter* button, const char* tag,
                      const GFX::TMyPoint& fallback);
    // Removes the pulse, if one is running.
    static void ForgetPulse(GFX::TCompositeBlitter* screen, const char* tag);
};

} // namespace NoNo
