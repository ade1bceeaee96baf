#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/StringUtils.h"
#include "game/model/CurrentLevelProgress.h"

namespace NoNo {

// One player's whole progress through the quest. TGameProgress names it TGameProgress::TProfileState.
// The member defaults are those of a freshly built object; a new profile gets its level-dependent
// defaults from TGameProgress::AddProfile.
struct TProfileState
{
    static constexpr int kHelpCountBlock = 100;
    static constexpr int kLevelsPerTemple = 14;
    static constexpr int kLastTemple = 14;

    // Best level score per level index; grows on demand.
    std::vector<int32_t> bestScores;
    uint8_t reservedFlag = 1;
    // Level indexes to be played again; only a loaded file fills it.
    std::vector<int32_t> replayList;
    int32_t currentLevel = 0;
    // Index of the last temple whose arrival has been shown.
    int32_t templeReached = -1;
    int32_t cycle = 0;
    int32_t statueSayingCounter = 0;
    int32_t levelsSolved = 0;
    int32_t reservedCounter = -1;
    uint8_t firstTutorialDone = 0;
    uint8_t secondTutorialPartDone = 0;
    uint8_t introSeen = 0;
    int32_t mistakeCounter = 0;
    int32_t guessCounter = 0;
    int32_t reservedNumber = 0;
    uint8_t reservedByte = 0;
    // Milliseconds of active play.
    int32_t playTime = 0;
    // Per help-text number, how often that one-time help has been shown.
    std::vector<int32_t> helpCounts;
    uint8_t rightMouseButtonOption = 0;
    int32_t totalScore = 0;
    int32_t totalGems = 0;
    int32_t rank = 1;
    int32_t nextRankScore = 0;
    int32_t failedRegularLevels = 0;
    int32_t failedLevels = 0;
    int32_t solvedWithoutDragging = 0;
    int32_t solvedWithoutRightButton = 0;
    // Level index of the game left in the middle, -1 for none.
    int32_t suspendedLevel = -1;
    TCurrentLevelProgress levelProgress;
    TMyAnsiString reservedText;
    int32_t lastFailedLevel = -1000;
    int32_t keptValue1 = 0;
    int32_t keptValue2 = 0;
    int32_t tutorialReOffers = 0;
    int32_t keptValue3 = 0;
    uint8_t keptByte = 0;

    // Appends a block of 100 zero help counts; the counts already there stay.
    void AppendZeroTallies();
    // The temple of the levels solved: (levels solved mod 1000) / 14, at most 14.
    int32_t GetTempleOfLevel() const;

    friend bool operator==(const TProfileState&, const TProfileState&) = default;
};

// The temple of a level number that may carry a pass count in its thousands.
int32_t TempleOfLevelNumber(int32_t levelNumber);

} // namespace NoNo
