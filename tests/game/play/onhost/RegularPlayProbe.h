#pragma once

#include "game/play/states/RegularLevelEnd.h"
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
        return play.m_end.m_tally ? play.m_end.m_tally->GetPhase() : TLevelTallyPhase::Counting;
    }
    // Whether the level-complete tally is still counting (not yet done, not left).
    static bool IsTallyRunning(const S41_Regular& play) { return play.m_end.IsTallyRunning(); }
    // Whether the solved level's finish is under way.
    static bool IsFinishing(const S41_Regular& play)
    {
        return play.m_end.m_levelFinish && play.m_end.m_levelFinish->IsRunning();
    }
    // Whether the lost level's ending is under way.
    static bool IsEndingLostLevel(const S41_Regular& play)
    {
        return play.m_end.m_lostEnding && play.m_end.m_lostEnding->IsRunning();
    }
    // The solved picture's title over the board, as the finish shows it; null without a title.
    static GFX::TBlitter* ShowLevelSolution(S41_Regular& play) { return play.m_end.ShowSolutionTitle(); }
};

} // namespace NoNo
