#pragma once

// What follows a level, the temple screen, a story or help page or the main menu's quest entry,
// decided from the current player's profile. The decisions are kept apart from making the screens, so
// that they can be read and tested as tables; the screens turn a decision into the next state.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "game/model/ProfileState.h"

namespace NoNo {

// The player stands at a temple's end that has not been marked yet (or at the quest's end).
bool IsTempleEndLevel(const TProfileState& profile);

enum class TNextScreenKind
{
    SecondTutorial, // the tutorial's second part
    Pages,          // story, help or comic pages: `page` names the first
    Level,          // the level at the profile's level index
    Ranking,        // the rank-up screen
    // The tutorial's second part once more, after failed levels; where it cannot be made, the temple
    // screen in `templeMode`.
    TutorialReplay,
    TempleSelection // the temple screen, in `templeMode`
};

struct TNextScreen
{
    TNextScreenKind kind = TNextScreenKind::Level;
    std::string page;
    uint32_t templeMode = 0;

    friend bool operator==(const TNextScreen&, const TNextScreen&) = default;
};

// The level index at which each one-time help page is shown: "s80_overlapping", "s81_gegenstaende",
// "s82_farben", "s83_durchziehen", "s84_maus" (skipped for right-button players), "s85_gap".
using THelpPageLevels = std::array<int32_t, 6>;

// The screen after the temple screen, a page, the rank-up screen or the quest entry. At a temple's
// end it marks the temple as reached in the profile (the caller saves the profiles); nothing else is
// written.
TNextScreen DecideNextMenuState(TProfileState& profile, const THelpPageLevels& helpPageLevels);

// The screen after a finished or abandoned level; toTemple when the player left for the temple
// screen. `nextMenuState` (DecideNextMenuState with its side effect) is asked only when the level
// leads on directly.
TNextScreen DecideLeaveToNextScreen(const TProfileState& profile, bool toTemple,
                                    const std::function<TNextScreen()>& nextMenuState);

// How a level was lost. A time-out brought on by a cursed field's penalty (the clock at -1) counts
// as too many cursed tiles, so that the temple screen tells the player what the banner said.
enum class TLevelLoss
{
    TimeOut,
    GlueUsedUp,
    CursedTiles
};

// The temple screen's after-failure modes: time, glue, cursed tiles.
constexpr uint32_t kTempleAfterTimeOut = 3;
constexpr uint32_t kTempleAfterGlueUsedUp = 4;
constexpr uint32_t kTempleAfterCursedTiles = 5;
uint32_t LostLevelTempleMode(TLevelLoss loss);

// The screen after a lost level: the tutorial once more when the rules offered it, else the temple
// screen in the mode of the loss, which asks the player to try again.
TNextScreen DecideLostLevelScreen(TLevelLoss loss, bool tutorialOffered);

} // namespace NoNo
