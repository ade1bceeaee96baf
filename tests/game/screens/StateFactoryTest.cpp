// The state factory's keys, tested in their order: each known key makes its screen, every other key
// (including one that differs only in letter case) is fatal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/foundation/Exceptions.h"
#include "engine/menus/MenuStateBase.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/S110_ShutDownScreen.h"
#include "game/screens/S200_Credits.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S600_Betatest.h"
#include "game/screens/S6_PlayerSelection.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "game/screens/S90_Ranking.h"
#include "game/screens/S95_EndScreen.h"
#include "game/screens/T1001_BoardEffects.h"

namespace {

// The refused key is appended unchanged, so the empty key expects exactly this prefix and nothing
// behind it.
const std::string kUnknown = "Unknown State ID encountered in TNoNoStateFactory::CreateState: ";

struct KeyCase
{
    const char* key;
    // This can differ from the key: "test" makes "s0_test", and both spellings of the beta test
    // key make "s600_betatest".
    const char* screen; // the screen script name of what it makes
    // A std::type_info cannot be copied, so the table points to it. The objects typeid yields live
    // until the program ends, which keeps the pointers valid.
    const std::type_info* type;
};

TEST(StateFactoryTest, EveryAvailableKeyMakesItsScreen)
{
    const KeyCase cases[] = {
        {"s3_mainmenu", "s3_mainmenu", &typeid(NoNo::S3_MainMenu)},
        {"s6_playerselection", "s6_playerselection", &typeid(NoNo::S6_PlayerSelection)},
        {"s2_options", "s2_options", &typeid(NoNo::S2_Options)},
        {"test", "s0_test", &typeid(NoNo::TEngineTestScreen)},
        {"s400_SplashScreen", "s400_splashscreen", &typeid(NoNo::S400_SplashScreen)},
        {"T1001_BoardEffects", "t1001_boardeffects", &typeid(NoNo::T1001_BoardEffects)},
        {"s71_highscores", "s71_highscores", &typeid(NoNo::S71_ArcadeHighscores)},
        {"S90_ranking", "S90_ranking", &typeid(NoNo::S90_Ranking)},
        {"S95_EndScreen", "s95_endscreen", &typeid(NoNo::S95_EndScreen)},
        {"S80_StoryAndHelpScreens", "s84_maus", &typeid(NoNo::S80_StoryAndHelpScreens)},
        {"s200_credits", "200_credits", &typeid(NoNo::S200_Credits)},
        {"s600_betatestscreen", "s600_betatest", &typeid(NoNo::S600_Betatest)},
        {"S600_Betatest", "s600_betatest", &typeid(NoNo::S600_Betatest)},
    };
    NoNo::TNoNoStateFactory factory;
    for (const KeyCase& entry : cases) {
        SCOPED_TRACE(entry.key);
        const std::shared_ptr<TAbstractState> state = factory.CreateState(entry.key);
        // Fatal on purpose: the next line dereferences the state.
        ASSERT_NE(state, nullptr);
        // typeid of the dereferenced pointer names the dynamic type, and the comparison is exact.
        // A class derived from the expected one would fail here, though a dynamic_cast would
        // accept it.
        EXPECT_EQ(typeid(*state), *entry.type);
        auto* menu = dynamic_cast<GFX::TMenuStateBase*>(state.get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetScreenName(), entry.screen);
        EXPECT_TRUE(NoNo::IsAvailableStartScreenKey(entry.key));
    }
}

TEST(StateFactoryTest, UnknownKeysAndKeysOfScreensNotBuiltYetAreFatal)
{
    NoNo::TNoNoStateFactory factory;
    // The fixed keys are two known ones in another letter case, the empty key and the name of a
    // script screen that is no key.
    std::vector<std::string> keys = {"s90_ranking", "S3_mainmenu", "", "s0_loadingscreen"};
    // Keys the table marks as not available join the list by themselves. Once a screen becomes
    // available its key drops out here, and it needs a row in the test above to stay covered.
    for (const NoNo::TNoNoStateFactory::TKey& entry : NoNo::TNoNoStateFactory::GetKeys())
        if (!entry.available)
            keys.push_back(entry.key);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        try {
            factory.CreateState(key);
            // ADD_FAILURE records the failure without throwing or returning, so the remaining keys
            // are still tried.
            ADD_FAILURE() << "no exception";
        } catch (const TFatalException& e) {
            EXPECT_EQ(e.GetMessage(), kUnknown + key);
        }
        EXPECT_FALSE(NoNo::IsAvailableStartScreenKey(key));
    }
}

TEST(StateFactoryTest, TheKeyTableHoldsEveryKeyOnceInTestOrder)
{
    const char* const order[] = {"s3_mainmenu",         "s6_playerselection",
                                 "s5_templeselection",  "s5_tempelauswahlscreen",
                                 "s13_tutorial",        "s14_realtutorial",
                                 "s600_betatestscreen", "s32_leveleditor",
                                 "s41_regular",         "s44_collapse",
                                 "s71_highscores",      "s2_options",
                                 "S90_ranking",         "test",
                                 "T1000_Blittertest",   "S600_Betatest",
                                 "S95_EndScreen",       "S80_StoryAndHelpScreens",
                                 "s200_credits",        "s400_SplashScreen",
                                 "T1001_BoardEffects"};
    const auto& keys = NoNo::TNoNoStateFactory::GetKeys();
    // Fatal on purpose: with more keys than expected the loop would read past the end of order.
    ASSERT_EQ(keys.size(), std::size(order));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_STREQ(keys[i].key, order[i]);
    // The description joins the keys with commas and no spaces, in table order. It also names keys
    // without a row in the first test, such as s41_regular.
    EXPECT_EQ(NoNo::DescribeStartScreenKeys(),
              "s3_mainmenu,s6_playerselection,s5_templeselection,s5_tempelauswahlscreen,s13_tutorial,"
              "s14_realtutorial,s600_betatestscreen,s32_leveleditor,s41_regular,s44_collapse,s71_highscores,"
              "s2_options,S90_ranking,test,T1000_Blittertest,"
              "S600_Betatest,S95_EndScreen,S80_StoryAndHelpScreens,s200_credits,s400_SplashScreen,T1001_BoardEffects");
}

TEST(StateFactoryTest, TheFarewellPicturesTakeTurnsFromAFreshInstallation)
{
    // The stored count after the build: 1 on a fresh installation shows picture 2, then 1, then 2.
    EXPECT_EQ(NoNo::S110_ShutDownScreen::PictureForCount(1), "shutdown-vantorel2");
    EXPECT_EQ(NoNo::S110_ShutDownScreen::PictureForCount(2), "shutdown-vantorel1");
    EXPECT_EQ(NoNo::S110_ShutDownScreen::PictureForCount(3), "shutdown-vantorel2");
    // A negative odd count has to give the same picture as a positive one. In C++ -1 % 2 is -1, so
    // a rule that compares the remainder with 1 would pick the other picture.
    EXPECT_EQ(NoNo::S110_ShutDownScreen::PictureForCount(-1), "shutdown-vantorel2");
}

TEST(StateFactoryTest, TheLockedArcadeNamesTheRealGate)
{
    // The message has to hold the number 14 with its placeholder filled in; a 25 anywhere in it
    // fails the test.
    const std::string message = NoNo::S3_MainMenu::ArcadeLockedMessage();
    EXPECT_NE(message.find("14"), std::string::npos) << message;
    EXPECT_EQ(message.find("25"), std::string::npos) << message;
    EXPECT_EQ(message.find("<NUMLEVEL>"), std::string::npos) << message;
}

} // namespace
