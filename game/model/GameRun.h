#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Singleton.h"
#include "game/model/BoardScales.h"
#include "game/model/WhooshSpeed.h"

namespace NoNo {

class TGameProgress;
class TTempleIndex;
class TRankIndex;

// The game's data the program loaded: the players' progress and the temple and rank indexes. The
// game control makes and owns them (a test makes its own); each enters itself here once it is
// loaded and leaves when it goes. A new run keeps them.
struct TGameData
{
    TGameProgress* progress = nullptr;
    TTempleIndex* temples = nullptr;
    TRankIndex* ranks = nullptr;
};

// Frames between two tries at a trap glow; the count runs on from one level to the next.
constexpr int32_t kTrapGlowPeriod = 8;

// Where each demonstration of timer 2 of the tutorials stands. The counters live as long as the
// program's run, so a demonstration shown again goes on where it stopped.
struct TDemonstrationCounters
{
    std::array<int32_t, 4> next{};
    // The counters of the run.
    static TDemonstrationCounters& ProgramWide();
};

// What the game remembers from one screen and board to the next for the whole run of the program.
// Game code keeps run-wide state here and nowhere else, so a test starts a fresh run with one call.
struct TGameRun
{
    TBoardScales boardScales;
    TWhooshSpeed whooshSpeed;
    int32_t framesToTrapGlow = kTrapGlowPeriod;
    // The level being played is the editor's play-test: its end goes back to the editor.
    bool editorPlayTest = false;
    // The main menu has not been shown yet (its first visit greets the player).
    bool firstMainMenuVisit = true;
    // The players who put a puzzle aside in this run (left it for the main menu): their suspended
    // game was not left by closing the game.
    std::set<std::string> puzzlesPutAside;

    // The effect slider's sample plays at most once a pause; the options screen's slider starts the
    // ambience again when the effects come back from silence.
    struct TVolumePreviews
    {
        GFX::TMyTime options;
        bool optionsPreviewed = false;
        bool effectsSilenced = false;
        GFX::TMyTime tutorialMenu;
        GFX::TMyTime mainGameMenu;
        GFX::TMyTime bonusMenus;
    };
    TVolumePreviews volumePreviews;

    // The temple map's flights and banner captions take turns over the run.
    int32_t templeMapFlights = 0;
    int32_t templeMapBannerCaptions = 0;
    // The statue: how often it was shown (read from the settings when its screen opens), how often
    // its expression looked at the date, and the clicks on its nose with the sayings they draw from,
    // translated at the first click.
    int32_t statueTimesShown = 0;
    int32_t statueDateChecks = 0;
    int32_t statueNoseClicks = 0;
    std::vector<std::string> statueNoseTexts;
    // The flying gems' chimes take turns.
    uint32_t gemChimes = 0;
    TDemonstrationCounters tutorialDemonstrations;
    TGameData data;
};

// The current run's state.
TGameRun& CurrentGameRun();
// Everything the run remembers goes back to how a program start finds it; the loaded data stays.
void StartNewGameRun();

// The game's data of the run; null while none is loaded.
TGameProgress* GameProgress();
TTempleIndex* TempleIndex();
TRankIndex* RankIndex();

// An object of the game's data enters its place (a second one while the first lives is a fault,
// reported) and leaves it again.
template <class T> void EnterGameData(T*& place, T& object)
{
    if (place != nullptr && place != &object)
        ReportSingletonClash();
    place = &object;
}
template <class T> void LeaveGameData(T*& place, const T& object)
{
    if (place == &object)
        place = nullptr;
}

} // namespace NoNo
