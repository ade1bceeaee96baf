#include "game/screens/NoNoStateFactory.h"

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Service.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/S110_ShutDownScreen.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S6_PlayerSelection.h"

namespace NoNo {

const std::vector<TNoNoStateFactory::TKey>& TNoNoStateFactory::GetKeys()
{
    // The temple screen, the tutorials, the level editor, level play, the high scores, the rank,
    // story, end, credits, beta-test and blitter-test screens join with their screens.
    static const std::vector<TKey> keys = {
        {"s3_mainmenu", true},          {"s6_playerselection", true},
        {"s5_templeselection", false},  {"s5_tempelauswahlscreen", false},
        {"s13_tutorial", false},        {"s14_realtutorial", false},
        {"s600_betatestscreen", false}, {"s32_leveleditor", true},
        {"s41_regular", false},         {"s44_collapse", false},
        {"s71_highscores", false},      {"s2_options", true},
        {"S90_ranking", false},         {"test", true},
        {"T1000_Blittertest", true},   {"S600_Betatest", false},
        {"S95_EndScreen", false},       {"S80_StoryAndHelpScreens", false},
        {"s200_credits", false},        {"s400_SplashScreen", true},
    };
    return keys;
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
    // States above the screens (play, tutorials, editor, developer screens) come from the program.
    if (IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get())
        if (std::shared_ptr<TAbstractState> state = launcher->CreateByKey(key))
            return state;
    throw TFatalException("Unknown State ID encountered in TNoNoStateFactory::CreateState: " + key);
}

} // namespace NoNo
