#pragma once

#include <array>
#include <cstdint>

namespace NoNo {

// The progress of one running level: filled by the board at level start, updated by the game play,
// and copied into the player's profile when the level is left in the middle. Every member starts at
// zero, so a profile that never suspended a level holds a defined block.
//
// The board class names this record as its own nested type; when the board lands it aliases it:
//     using TCurrentLevelProgress = NoNo::TCurrentLevelProgress;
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

} // namespace NoNo
