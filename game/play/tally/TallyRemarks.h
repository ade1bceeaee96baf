#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

struct TProfileState;

// What the professor says once the level-complete tally has counted: at most one remark.
enum class TTallyRemark
{
    None,
    // A first rank reached: he asks for the rank picture (said once per player).
    NewRank,
    // Several mistakes on a small board early in the quest: mistakes cost more than slowness.
    TakeYourTime,
};

struct TTallyRemarkFacts
{
    int32_t rankIndex = 1;
    int32_t totalScore = 0;
    // The score of the next rank; negative when there is none.
    int32_t nextRankScore = -1;
    // How often the rank picture has been asked for (the player's one-time help count 8).
    int32_t rankRemarksSaid = 0;
    // Triggered traps and smashed gems of this level.
    int32_t levelMistakes = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    // The player's level index after this level has counted.
    int32_t levelIndex = 0;
};

class TTallyRemarks
{
public:
    // The one-time help count that keeps the rank remark to once per player.
    static constexpr int32_t kRankRemarkHelp = 8;

    static TTallyRemark Choose(const TTallyRemarkFacts& facts);
    // Translated; empty for none.
    static std::string Text(TTallyRemark remark);
    // The player's part of the remark: the rank remark is not said again.
    static void Record(TProfileState& profile, TTallyRemark remark);
    // The count of the rank remark in the player's help counts (0 when it has none yet).
    static int32_t RankRemarksSaid(const TProfileState& profile);
};

} // namespace NoNo
