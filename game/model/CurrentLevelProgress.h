#pragma once

#include <array>
#include <cstdint>

#include "game/model/LevelSettings.h"

namespace NoNo {

// The progress of one running level: filled by the board at level start, updated by the game play,
// and copied into the player's profile when the level is left in the middle. Every member starts at
// zero, so a profile that never suspended a level holds a defined block.
// The board names it as its own nested type (TBoard::TCurrentLevelProgress).
struct TCurrentLevelProgress
{
    static constexpr int kHelpTextCount = 100;

    int32_t secondsLeft = 0;
    int32_t score = 0;
    int32_t gemBrokenPenalty = 0;
    int32_t timePenalty = 0;
    int32_t timeComboValue = 0;
    int32_t rowComboValue = 0;
    int32_t paintComboValue = 0;
    int32_t owlsLeft = 0;
    int32_t glueLeft = 0;
    int32_t trapsTriggered = 0;
    int32_t gemsSmashed = 0;
    // One flag per help-text number: shown during this level. Never stored in the profile file.
    std::array<uint8_t, kHelpTextCount> helpShown{};
    // Correct finds since the level started or since the last triggered trap or smashed gem.
    int32_t finds = 0;
    int32_t gemsDugByHand = 0;
    uint8_t clean = 0;
    uint8_t hammerUsed = 0;
    uint8_t painted = 0;

    friend bool operator==(const TCurrentLevelProgress&, const TCurrentLevelProgress&) = default;
};

// The glue portions a level starts with: four, and in the quest's regular mode one
// fewer each time the quest has been completed, but never fewer than one: the glue bonus of the
// level's tallies divides by this number.
constexpr int32_t GluePortionsAtStart(int32_t gameMode, int32_t cycle)
{
    constexpr int32_t kFullPortions = 4;
    if (gameMode != gmS41_Regular)
        return kFullPortions;
    return cycle >= kFullPortions - 1 ? 1 : kFullPortions - cycle;
}

} // namespace NoNo
