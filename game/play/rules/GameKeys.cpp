/*
 * Turns a key code and the game screen's situation into an action with a number, and writes a
 * typed level number into a profile. Classifying a key changes nothing; the caller carries out the
 * action it gets back. The player's keys are tested first, and only with the developer switch on
 * does a remaining code reach the developer table. The jump checks its text completely before it
 * writes the first field.
 */
#include "game/play/rules/GameKeys.h"

#include <charconv>

#include "engine/foundation/InputEvents.h"
#include "game/model/LevelSettings.h"

namespace NoNo {

namespace {

constexpr int32_t kEscape = 27;
constexpr int32_t kReturn = 13;
constexpr int32_t kSpace = 32;
constexpr int32_t kLeft = 315;
constexpr int32_t kUp = 316;
constexpr int32_t kRight = 317;
constexpr int32_t kDown = 318;
constexpr int32_t kPauseKey = 320;

// Letters match in lower case only: 'X' falls to the default and gives the empty key, whose action
// is None.
TGameKey DeveloperKey(int32_t code)
{
    using A = TGameKeyAction;
    // The digit's distance from '0' is the hint level, so '3' gives 3; '9' is left out and ends in
    // the default below.
    if (code >= '0' && code <= '8')
        return {A::LineHint, code - '0'};
    switch (code) {
    case 'x':
        return {A::TopRank, 0};
    case 'q':
        return {A::AddScore, 500000};
    case 'a':
        return {A::AutoMarkAllButOne, 0};
    case 'd':
        return {A::TwoSecondsLeft, 2};
    case 'v':
        return {A::GemEffects, 10};
    case 'c':
        return {A::TimedSweep, 19};
    case 's':
        return {A::ToggleAutoTool, 0};
    case kReturn:
        return {A::JumpToLevel, 0};
    case 'n':
        return {A::AmbientAnimation, 1};
    case 'm':
        return {A::LateGameProfile, 208};
    case '-':
        return {A::GemGlints, 0};
    case 'r':
        return {A::FieldAnimation, 11};
    case 'w':
        return {A::FieldAnimation, 12};
    case 'f':
        return {A::FieldAnimation, 10};
    case 'z':
        return {A::FieldAnimation, 13};
    case 'h':
        return {A::FieldAnimation, 14};
    case 'g':
        return {A::HintsAndAnimation, 0};
    case 't':
        return {A::HintsAndAnimation, 1};
    case 'e':
        return {A::HintsAndAnimation, 2};
    case 'u':
        return {A::HintsAndAnimation, 3};
    case 'j':
        return {A::HintsAndAnimation, 4};
    case 'b':
        return {A::HintsAndAnimation, 6};
    case 'k':
        return {A::ShowBoardAgain, 5};
    case 'l':
        return {A::HintDemo, 15};
    case 'y':
        return {A::SolverReport, 0};
    case kLeft:
        return {A::AddTime, 30};
    case kUp:
        return {A::ResumeClock, 0};
    case kRight:
        return {A::RunSunClock, 30};
    case kDown:
        return {A::PauseClock, 0};
    default:
        return {};
    }
}

} // namespace

TGameKey ClassifyGameKey(int32_t keyCode, const TGameKeyContext& context)
{
    // Escape is settled here either way, so outside a regular level or during the tutorial it
    // gives None and never reaches the developer table.
    if (keyCode == kEscape)
        return context.gameMode == gmS41_Regular && !context.tutorialRunning ? TGameKey{TGameKeyAction::OpenMenu, 0}
                                                                             : TGameKey{};
    // Inside a running sequence, at a depth of 2 or more, these keys are swallowed rather than
    // passed on.
    if (keyCode == 'P' || keyCode == 'p' || keyCode == kSpace || keyCode == kPauseKey)
        return context.frameDepth == 1 ? TGameKey{TGameKeyAction::Pause, 0} : TGameKey{};
    if (!context.developer)
        return {};
    return DeveloperKey(keyCode);
}

bool ApplyJumpToLevel(TProfileState& profile, const std::string& text, int32_t levelCount)
{
    int32_t level = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && *first == ' ')
        ++first;
    // from_chars skips no blanks itself, hence the loop above, and it reports a number too large
    // for int32_t as an error.
    const auto [end, error] = std::from_chars(first, last, level);
    // The end must be the text's end, so "12a" and "12 " are both refused. With 100 levels, 0 to
    // 99 pass.
    if (error != std::errc() || end == first || end != last || level < 0 || level >= levelCount)
        return false;
    profile.currentLevel = level;
    profile.levelsSolved = level;
    // GetTempleOfLevel takes no level and can only go by the profile, so it is asked after the new
    // level is stored.
    profile.templeReached = profile.GetTempleOfLevel() - 1;
    return true;
}

} // namespace NoNo
