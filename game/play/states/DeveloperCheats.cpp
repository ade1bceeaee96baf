/*
 * Carries out developer keys by writing straight to the level in play or to the player's profile.
 * Apply makes one change per key action and returns true for the actions it knows, even when there
 * is no profile to change. SkipLevels stands apart from the keys: it moves the profile on and then
 * leaves the level.
 */
#include "game/play/states/DeveloperCheats.h"

#include "game/model/GameRun.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S41_Regular.h"

namespace NoNo {

namespace {

constexpr int32_t kTopRank = 29;
constexpr int32_t kLateGameScore = 1677345;

void JumpToLevel(S41_Regular& screen, TProfileState& profile)
{
    // No text means no jump. Without a temple index the level count passed on is 0.
    if (const std::optional<std::string> text = screen.GetHud().JumpToLevelText()) {
        const TTempleIndex* temples = TempleIndex();
        ApplyJumpToLevel(profile, *text, temples != nullptr ? temples->GetLevelCount() : 0);
    }
}

// As if the player had come this far: the level, the temple before it and a score to match.
void MakeLateGameProfile(TProfileState& profile, int32_t level)
{
    profile.currentLevel = level;
    profile.levelsSolved = level;
    // GetTempleOfLevel takes no level, so it has to be asked after currentLevel has been set.
    profile.templeReached = profile.GetTempleOfLevel() - 1;
    profile.totalScore = kLateGameScore;
}

} // namespace

bool TDeveloperCheats::Apply(S41_Regular& screen, const TGameKey& key)
{
    TLevelPlay& play = screen.GetPlay();
    TProfileState* profile = screen.PlayerProfile();
    switch (key.action) {
    case TGameKeyAction::TopRank:
        if (profile != nullptr)
            profile->rank = kTopRank;
        return true;
    case TGameKeyAction::AddScore:
        play.AddScore(key.value, nullptr);
        return true;
    case TGameKeyAction::AutoMarkAllButOne:
        screen.GetBoard().AutoMarkAllExceptOne();
        return true;
    case TGameKeyAction::TwoSecondsLeft:
        // The seconds come from key.value; the two in the action's name is not fixed here.
        play.GetProgress().secondsLeft = key.value;
        return true;
    case TGameKeyAction::ToggleAutoTool:
        play.SetDeveloperAutoTool(!play.GetDeveloperAutoTool());
        return true;
    case TGameKeyAction::JumpToLevel:
        if (profile != nullptr)
            JumpToLevel(screen, *profile);
        return true;
    case TGameKeyAction::LateGameProfile:
        if (profile != nullptr)
            MakeLateGameProfile(*profile, key.value);
        return true;
    case TGameKeyAction::AddTime:
        play.RewindTime(2000, key.value);
        return true;
    case TGameKeyAction::RunSunClock:
        // The arguments stand the other way round from RewindTime above: here key.value comes
        // first and 2000 second.
        play.FastForwardTime(key.value, 2000);
        return true;
    case TGameKeyAction::ResumeClock:
        play.ResumeClock();
        return true;
    case TGameKeyAction::PauseClock:
        play.PauseClock();
        return true;
    case TGameKeyAction::AmbientAnimation:
        screen.PlayAmbientAnimation();
        return true;
    default:
        return false;
    }
}

// Adds the same number to both counters, so level 12 with 11 solved becomes 17 with 16 after a
// skip of 5. The profile is changed before the screen is left, so the next screen finds the new
// level. Without a profile the level is not left either.
void TDeveloperCheats::SkipLevels(S41_Regular& screen, int32_t levels)
{
    TProfileState* profile = screen.PlayerProfile();
    if (profile == nullptr)
        return;
    profile->suspendedLevel = -1;
    profile->currentLevel += levels;
    profile->levelsSolved += levels;
    screen.LeaveToNextScreen(false);
}

} // namespace NoNo
