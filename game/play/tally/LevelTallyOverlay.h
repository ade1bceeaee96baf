#pragma once

#include <cstdint>
#include <optional>

#include "game/play/tally/LevelTallySequence.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TGameProgress;
struct TCurrentLevelProgress;

// The tally of a solved level laid over the game screen, ready for its sequence: every row waits hidden
// for its turn (a row left out leaves no gap below it), the temple's progress shows how far it was before
// this level, the record line and the rank button wait for the end of the count.
class TLevelTallyOverlay
{
public:
    static constexpr const char* kScreenName = "s62_s41complete";
    static constexpr int32_t kDepth = 14;

    struct TLevel
    {
        const TCurrentLevelProgress* progress = nullptr;
        TLevelTallies tallies;
        // The levels solved before this one; none without a player.
        std::optional<int32_t> levelsSolved;
    };

    // The overlay and what the sequence needs of it (without the record facts); none when the screen
    // script has no tally. The time display fades as the tally opens.
    // The level's record and its holder as the table has them, with the player's name; nothing
    // without the table (a play-test has none).
    static TTallyRecordFacts ReadRecord(TGameProgress* progress, int32_t levelIndex);
    static std::optional<TLevelTallySequence::TSetup> Open(GFX::TCompositeBlitter& screen, const TLevel& level,
                                                           GFX::TBlitter* timeDisplay);
};

} // namespace NoNo
