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
    CurrentGameRun() = TGameRun();
}

} // namespace NoNo
