#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardVisuals;
class TTimedSteps;

// A sprung trap on the game screen: the tile spins, a shock runs along its row and column, the
// time it costs shows, the trap shows itself in green smoke and the board dims around it; then the
// smoke drifts round the clock while the clock is set back and the time display fades.
class TTrapEffects
{
public:
    static constexpr int32_t kSpinMs = 800;
    // The frames the smoke and the dimmed board get before the clock is set back.
    static constexpr int32_t kSmokeMs = 200;
    // The longest the smoke waits for the board to focus on the trap.
    static constexpr int32_t kFocusLimitMs = 2000;

    struct TScene
    {
        GFX::TCompositeBlitter& screen;
        TBoard& board;
        TBoardVisuals& visuals;
        float scale;
    };

    // Adds to the steps everything up to the moment the clock is set back. The board stays dimmed.
    static void Spring(TTimedSteps& steps, const TScene& scene, TBoardField& field, int32_t penaltySeconds);
};

} // namespace NoNo
