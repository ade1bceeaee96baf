#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/ProfileState.h"

namespace NoNo {

// What a key pressed on the game screen asks for. The player has the menu and the pause keys; the
// rest only answer while the developer switch is on.
enum class TGameKeyAction
{
    None,
    OpenMenu,
    Pause,
    TopRank,           // "x"
    AddScore,          // "q": +500000
    AutoMarkAllButOne, // "a"
    TwoSecondsLeft,    // "d"
    GemEffects,        // "v": ten times at the top-left field
    TimedSweep,        // "c"
    LineHint,          // "0" … "8": the digit is the hint level
    ToggleAutoTool,    // "s"
    JumpToLevel,       // Return
    AmbientAnimation,  // "n"
    LateGameProfile,   // "m"
    GemGlints,         // "-"
    FieldAnimation,    // "r", "w", "f", "z", "h": the code of the sweep
    HintsAndAnimation, // "g", "t", "e", "u", "j", "b": hints refreshed, then the sweep
    ShowBoardAgain,    // "k"
    HintDemo,          // "l"
    SolverReport,      // "y"
    AddTime,           // left arrow: 30 s more
    ResumeClock,       // up arrow
    RunSunClock,       // right arrow: 30 s ahead
    PauseClock,        // down arrow
};

struct TGameKey
{
    TGameKeyAction action = TGameKeyAction::None;
    // The sweep code, the hint level or the seconds of the action; 0 when it has none.
    int32_t value = 0;

    friend bool operator==(const TGameKey&, const TGameKey&) = default;
};

struct TGameKeyContext
{
    bool developer = false;
    int32_t gameMode = 0;
    bool tutorialRunning = false;
    // The game loop's nesting: 1 in an ordinary frame, more inside a running sequence.
    int32_t frameDepth = 1;
};

TGameKey ClassifyGameKey(int32_t keyCode, const TGameKeyContext& context);

// The developer's jump: the level typed into "jumptolevel" becomes the profile's level and its
// solved count. A text that is not a whole number within the quest leaves the profile unchanged;
// false then.
bool ApplyJumpToLevel(TProfileState& profile, const std::string& text, int32_t levelCount);

} // namespace NoNo
