#pragma once

#include <array>
#include <cstdint>

namespace NoNo {

// The running record of one level being played: what is left, what has been scored, and which
// help texts have been shown. The board fills it at level start from the level's settings and the
// player's progress.
struct TLevelProgressRecord
{
    int32_t SecondsLeft = 0;
    int32_t Score = 0;
    int32_t GemBrokenPenalty = 0;
    int32_t TimePenalty = 0;
    int32_t TimeComboValue = 0;
    int32_t RowComboValue = 0;
    int32_t PaintComboValue = 0;
    int32_t OwlsLeft = 0;
    int32_t GlueLeft = 0;
    int32_t TrapsTriggered = 0;
    int32_t GemsSmashed = 0;
    int32_t Finds = 0;
    int32_t GemsDugByHand = 0;
    bool Clean = true;
    bool HammerUsed = false;
    bool Painted = false;
    std::array<uint8_t, 100> HelpShown{};
};

} // namespace NoNo
