#pragma once

#include <cstdint>

namespace GFX {
class TBlitter;
}

namespace NoNo {

// The pot of a glue portion just spent empties: it fades away evenly over a second.
class TGluePotFade
{
public:
    static constexpr int32_t kFadeMs = 1000;

    static void Start(GFX::TBlitter& pot);
};

} // namespace NoNo
