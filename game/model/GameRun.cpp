/*
 * Holds the run's single state object, through which the lookups of progress, temples and ranks
 * go.
 */
#include "game/model/GameRun.h"

namespace NoNo {

TGameRun& CurrentGameRun()
{
    // The one place the game keeps run-wide state.
    static TGameRun run;
    return run;
}

TDemonstrationCounters& TDemonstrationCounters::ProgramWide()
{
    return CurrentGameRun().tutorialDemonstrations;
}

void StartNewGameRun()
{
    // Copied out first, because the assignment below resets the data pointers with everything
    // else.
    const TGameData data = CurrentGameRun().data;
    CurrentGameRun() = TGameRun();
    CurrentGameRun().data = data;
}

TGameProgress* GameProgress()
{
    return CurrentGameRun().data.progress;
}

TTempleIndex* TempleIndex()
{
    return CurrentGameRun().data.temples;
}

TRankIndex* RankIndex()
{
    return CurrentGameRun().data.ranks;
}

} // namespace NoNo
