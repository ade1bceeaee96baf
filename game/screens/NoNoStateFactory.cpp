#include "game/screens/NoNoStateFactory.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Service.h"
#include "game/model/TempleIndex.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S110_ShutDownScreen.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/S600_Betatest.h"
#include "game/screens/S6_PlayerSelection.h"
#include "game/screens/T1001_BoardEffects.h"
// The pages' screens: high scores, rank, story and help pages, end and credits.
#include "game/screens/S200_Credits.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "game/screens/S90_Ranking.h"
#include "game/screens/S95_EndScreen.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {
// The level index a developer's jump to the temple screen starts from at least.
constexpr uint32_t kTempleScreenLevel = 17;
} // namespace

const std::vector<TNoNoStateFactory::TKey>& TNoNoStateFactory::GetKeys()
{
    // The temple screen, the tutorials, the level editor, level play, the high scores, the rank,
    // story, end, credits, beta-test and blitter-test screens join with their screens.
    static const std::vector<TKey> keys = {
        {"s3_mainmenu", true},         {"s6_playerselection", true},
        {"s5_templeselection", true},  {"s5_tempelauswahlscreen", true},
        {"s13_tutorial", true},        {"s14_realtutorial", true},
        {"s600_betatestscreen", true}, {"s32_leveleditor", true},
        {"s41_regular", true},         {"s44_collapse", true},
        {"s71_highscores", true},      {"s2_options", true},
        {"S90_ranking", true},         {"test", true},
        {"T1000_Blittertest", true},   {"S600_Betatest", true},
        {"S95_EndScreen", true},       {"S80_StoryAndHelpScreens", true},
        {"s200_credits", true},        {"s400_SplashScreen", true},
        {"T1001_BoardEffects", true},
    };
    return keys;
}

bool NeedsCurrentProfile(const std::string& key)
{
    return key == "s5_templeselection" || key == "s5_tempelauswahlscreen" || key == "s41_regular";
}

bool IsAvailableStartScreenKey(const std::string& key)
{
    for (const TNoNoStateFactory::TKey& entry : TNoNoStateFactory::GetKeys())
        if (entry.available && key == entry.key)
            return true;
    return false;
}

std::string DescribeStartScreenKeys()
{
    std::string text;
    for (const TNoNoStateFactory::TKey& entry : TNoNoStateFactory::GetKeys())
        if (entry.available)
            text += (text.empty() ? "" : ",") + std::string(entry.key);
    return text;
}

namespace {

// These read the current player's progress: without a player they are refused, not guessed.
void RefuseWithoutPlayer(const std::string& key)
{
    if (NeedsCurrentProfile(key) && GetCurrentProfileState() == nullptr)
        throw TGeneralException("The screen " + key + " needs a current player; create or choose one first");
}

// The keys of states the flow makes too, made the same way; null while a state is not there yet.
std::shared_ptr<TAbstractState> CreateFlowState(const std::string& key)
{
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    if (key == "s5_templeselection" || key == "s5_tempelauswahlscreen") {
        RefuseWithoutPlayer(key);
        // A developer jumping to the temples starts past the first temple's levels.
        TProfileState& profile = *GetCurrentProfileState();
        if (static_cast<uint32_t>(profile.currentLevel) < kTempleScreenLevel)
            profile.currentLevel = kTempleScreenLevel;
        return MakeTempleSelection(0);
    }
    if (key == "s13_tutorial")
        return launcher != nullptr ? launcher->CreateTutorial() : nullptr;
    if (key == "s14_realtutorial")
        return launcher != nullptr ? launcher->CreateRealTutorial(0) : nullptr;
    if (key == "s41_regular") {
        if (launcher == nullptr)
            return nullptr;
        RefuseWithoutPlayer(key);
        return MakeQuestLevel();
    }
    if (key == "s44_collapse")
        return launcher != nullptr ? launcher->CreateLevelFromFile(GetLevelsDirectory() + "arcade.lv", true) : nullptr;
    if (key == "S90_ranking")
        return MakeRanking();
    if (key == "s200_credits")
        return MakeCredits();
    if (key == "S80_StoryAndHelpScreens")
        return MakePages("s84_maus");
    return nullptr;
}

} // namespace

TNoNoStateFactory::TNoNoStateFactory()
{
    // The flow's screens are made by FlowScreens.h; FlowScreenMakers() only lets tests stand in for them.
}

std::shared_ptr<TAbstractState> TNoNoStateFactory::CreateState(const std::string& key)
{
    if (key == "s3_mainmenu")
        return std::make_shared<S3_MainMenu>();
    if (key == "s6_playerselection")
        return std::make_shared<S6_PlayerSelection>();
    if (key == "s2_options")
        return std::make_shared<S2_Options>();
    if (key == "test")
        return std::make_shared<TEngineTestScreen>();
    if (key == "s400_SplashScreen")
        return std::make_shared<S400_SplashScreen>();
    if (key == T1001_BoardEffects::kKey)
        return std::make_shared<T1001_BoardEffects>();
    if (key == "s600_betatestscreen" || key == "S600_Betatest")
        return std::make_shared<S600_Betatest>();
    if (std::shared_ptr<TAbstractState> state = CreateFlowState(key))
        return state;
    // The arcade's high scores with a test entry good enough for first place, so that its placing is
    // seen; and the end screen.
    if (key == "s71_highscores")
        return std::make_shared<S71_ArcadeHighscores>(THighScore("Halvard", 300000000, 5));
    if (key == "S95_EndScreen")
        return std::make_shared<S95_EndScreen>();
    // States above the screens (play, tutorials, editor, developer screens) come from the program. One
    // it could not make now (its level file is damaged, and it has said so) is refused like a screen
    // without a player: no crash.
    if (IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get()) {
        if (std::shared_ptr<TAbstractState> state = launcher->CreateByKey(key))
            return state;
        if (IsAvailableStartScreenKey(key))
            throw TGeneralException("the screen " + key + " cannot be made now");
    }
    throw TFatalException("Unknown State ID encountered in TNoNoStateFactory::CreateState: " + key);
}

} // namespace NoNo
