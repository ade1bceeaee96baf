#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The glowing ring that points the player at a button: the tutorials' pages, the tool buttons and the
// glue pots show it.
struct TButtonHighlight
{
    // In front of every element of the screen script, behind the board, the notes and the menu.
    static constexpr int32_t kDepth = 6050;
    static constexpr int32_t kRoundMs = 1600;
    static constexpr int32_t kRounds = 6;
    // A time function's repeat count is the passes after its first.
    static constexpr int32_t kRepeatCount = kRounds - 1;

    // The pulsing ring centred on the point, tagged; it plays its rounds and goes by itself.
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& parent, const GFX::TMyPoint& centre, const std::string& tag);
};

} // namespace NoNo
