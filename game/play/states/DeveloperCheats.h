#pragma once

#include <cstdint>

#include "game/play/rules/GameKeys.h"

namespace NoNo {

class S41_Regular;

// The developer keys that change the level's or the player's numbers: score, time, rank, the level to
// jump to, the board marked all but one field, the clock held or run, the automatic tool. The keys that
// replay the screen's effects are TDeveloperKeys'. They reach the screen only while the developer
// switch is on: ClassifyGameKey hands none of them out before.
class TDeveloperCheats
{
public:
    // Applies the key; false for a key this class does not answer.
    static bool Apply(S41_Regular& screen, const TGameKey& key);
    // The developer's skip buttons: the player is that many levels further, and the level is left.
    static void SkipLevels(S41_Regular& screen, int32_t levels);
};

} // namespace NoNo
