#pragma once

#include <cstdint>

namespace GFX {
class TBlitter;
}

namespace NoNo {

// A glue pot empties: it fades away evenly, the alpha falling by the same amount every millisecond.
class TGluePotFade
{
public:
    static constexpr int32_t kFadeMs = 1000;

    // The pot of the portion just spent, over a second from now.
    static void Start(GFX::TBlitter& pot);
    // From now + from to now + to (milliseconds): the tally pays out the pots left one after another.
    static void Between(GFX::TBlitter& pot, int32_t fromMs, int32_t toMs);
};

} // namespace NoNo
