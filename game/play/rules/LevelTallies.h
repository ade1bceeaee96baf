#pragma once

#include <cstdint>

namespace NoNo {

// The bonuses of a solved level and its final score, each bonus cut to a multiple of 5.
struct TLevelTallies
{
    int32_t timeBonus = 0;
    int32_t perfectBonus = 0;
    int32_t glueBonus = 0;
    int32_t finalScore = 0;

    friend bool operator==(const TLevelTallies&, const TLevelTallies&) = default;
};

struct TLevelResult
{
    int32_t score = 0;
    int32_t secondsLeft = 0;
    int32_t totalTime = 0;
    int32_t glueLeft = 0;
    int32_t gameMode = 0;
    int32_t cycle = 0;
    bool perfect = false;
};

// A level whose total time is 0 (or that ran past its time) earns no time bonus; the final score
// saturates at the largest 32-bit value.
TLevelTallies ComputeLevelTallies(const TLevelResult& result);

} // namespace NoNo
