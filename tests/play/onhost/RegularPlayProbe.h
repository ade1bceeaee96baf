#pragma once

#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelFinish.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tally/LostLevelEnding.h"

namespace NoNo {

// Where a regular level's ending stands, read for the tests: the game screen keeps its sequences to
// itself, and the tests wait on their phases frame by frame.
struct TRegularPlayProbe
{
    // Where the level-complete tally stands; counting while there is none yet.
    static TLevelTallyPhase TallyPhase(const S41_Regular& play)
    {
        return play.m_tally ? play.m_tally->GetPhase() : TLevelTallyPhase::Counting;
    }
    // Whether the solved level's finish is under way.
    static bool IsFinishing(const S41_Regular& play) { return play.m_levelFinish && play.m_levelFinish->IsRunning(); }
    // Whether the lost level's ending is under way.
    static bool IsEndingLostLevel(const S41_Regular& play)
    {
        return play.m_lostEnding && play.m_lostEnding->IsRunning();
    }
};

} // namespace NoNo
