#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The temple wall of the game screen comes alive now and then: the gargoyle's eyes glow, the stone
// face sticks out its tongue, snaps its jaw or bares its teeth, a butterfly beats its wings; the
// lightning flashes only when everything plays at once (a sprung trap).
class TAmbientAnimations
{
public:
    // The ambient timer's first wait, and every wait after it.
    static constexpr int32_t kFirstWaitMs = 9000;
    static constexpr int32_t kFirstWaitSpreadMs = 6000;
    static constexpr int32_t kWaitMs = 4000;
    static constexpr int32_t kWaitSpreadMs = 3000;
    static constexpr int32_t kEntries = 8;
    static constexpr int32_t kLightning = 7;

    // One entry drawn from the shared random table (never the lightning), or all eight in turn. Does
    // nothing on a slow machine or a screen without the decoration.
    static void Play(GFX::TCompositeBlitter& screen, bool randomChoice);
    // One entry, 0 to 7.
    static void PlayEntry(GFX::TCompositeBlitter& screen, int32_t entry);
    // The ambient timer's wait after one has played, from the shared random table.
    static int32_t NextWaitMs();
};

} // namespace NoNo
