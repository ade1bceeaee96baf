// Each screen looks its tagged elements up once, when it is built, into a struct of its own. Here every
// screen the state factory's keys lead to, and every part a screen lays over itself, is built from
// the game's script and fills its struct: a tag renamed or given to an element of another kind in a
// script fails here, naming the screen and the tag.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "game/editor/LevelEditorElements.h"
#include "game/play/tutorial/TutorialScreenElements.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/TempleScreenElements.h"
#include "game/screens/TempleScreenPlaces.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

using TFill = std::function<void(GFX::TCompositeBlitter&, const std::string&)>;

TiXmlElement* FindTagged(TiXmlElement& parent, const std::string& tag)
{
    for (TiXmlElement* child = parent.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (const char* own = child->Attribute("tag"); own != nullptr && tag == own)
            return child;
        if (TiXmlElement* inner = FindTagged(*child, tag))
            return inner;
    }
    return nullptr;
}

template <class TElements> TFill Fill()
{
    return [](GFX::TCompositeBlitter& screen, const std::string& name) { TElements::From(screen, name); };
}

const char* const kScripts[] = {
    "resources-loadingwindow.krc", "fonts.krc",           "resources-processed.krc", "development-only.krc",
    "resources-frontend.krc",      "board-particles.krc", "game-screen.krc",         "resources-pages.krc",
    "resources-temple.krc",        "leveleditor.krc",     "editorfonts.krc"};

struct ScreenCase
{
    const char* screen;
    TFill fill;
};

// The screens the factory's keys make (the level-play states: their play screen), with the struct each
// fills when it is built; a screen without a struct of its own is still built.
const std::map<std::string, ScreenCase>& KeyScreens()
{
    static const std::map<std::string, ScreenCase> screens{
        {"s3_mainmenu", {NoNo::TMainMenuElements::kScreen, Fill<NoNo::TMainMenuElements>()}},
        {"s6_playerselection", {"s6_playerselection", nullptr}},
        {"s5_templeselection", {NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}},
        {"s5_tempelauswahlscreen", {NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}},
        {"s13_tutorial", {NoNo::TTutorialScreenElements::kScreen, Fill<NoNo::TTutorialScreenElements>()}},
        {"s14_realtutorial", {NoNo::TTutorialScreenElements::kScreen, Fill<NoNo::TTutorialScreenElements>()}},
        {"s600_betatestscreen", {"s600_betatest", nullptr}},
        {"s32_leveleditor", {NoNo::TLevelEditorElements::kScreen, Fill<NoNo::TLevelEditorElements>()}},
        {"s41_regular", {"s41_game_in_progress", nullptr}},
        {"s44_collapse", {"s41_game_in_progress", nullptr}},
        {"s71_highscores", {NoNo::THighScoreElements::kScreen, Fill<NoNo::THighScoreElements>()}},
        {"s2_options", {"s2_options", nullptr}},
        {"S90_ranking", {NoNo::TRankingElements::kScreen, Fill<NoNo::TRankingElements>()}},
        {"test", {NoNo::TEngineTestElements::kScreen, Fill<NoNo::TEngineTestElements>()}},
        // Draws without a script.
        {"T1000_Blittertest", {nullptr, nullptr}},
        {"S600_Betatest", {"s600_betatest", nullptr}},
        {"S95_EndScreen", {NoNo::TEndScreenElements::kScreen, Fill<NoNo::TEndScreenElements>()}},
        {"S80_StoryAndHelpScreens", {"s84_maus", Fill<NoNo::TStoryPageElements>()}},
        {"s200_credits", {"200_credits", nullptr}},
        {"s400_SplashScreen", {"s400_splashscreen", nullptr}},
        {"T1001_BoardEffects", {"t1001_boardeffects", nullptr}},
    };
    return screens;
}

// What the screens lay over themselves or open as boxes, and the story pages that change themselves.
const std::vector<ScreenCase>& OtherScreens()
{
    static const std::vector<ScreenCase> screens{
        {NoNo::TLoadingScreenElements::kScreen, Fill<NoNo::TLoadingScreenElements>()},
        {NoNo::TAddNewPlayerElements::kScreen, Fill<NoNo::TAddNewPlayerElements>()},
        {NoNo::TTutorialNoteElements::kScreen, Fill<NoNo::TTutorialNoteElements>()},
        {NoNo::TTutorialNoteElements::kAboveScreen, Fill<NoNo::TTutorialNoteElements>()},
        {NoNo::TTutorialMenuElements::kScreen, Fill<NoNo::TTutorialMenuElements>()},
        {"s160_comic_a", Fill<NoNo::TStoryPageElements>()},
        {"s160_comic_b", Fill<NoNo::TStoryPageElements>()},
        {"s170_comic", Fill<NoNo::TStoryPageElements>()},
    };
    return screens;
}

class ScreenElementsTest : public menutest::THostOnFakeClockTest
{
protected:
    ScreenElementsTest() : THostOnFakeClockTest("screenelements-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\screenelementstest",
                  std::vector<const char*>(std::begin(kScripts), std::end(kScripts)));
        screens = GFX::TScreenFactory::GetSingleton();
        ASSERT_NE(screens, nullptr);
    }

    void TearDown() override { StopHost(); }

    std::unique_ptr<GFX::TCompositeBlitter> Build(const std::string& id) { return screens->CreateScreen(id, 1, false); }

    // The fatal message of filling the struct, empty when it fills.
    std::string FailureOf(const ScreenCase& entry, GFX::TCompositeBlitter& screen)
    {
        try {
            entry.fill(screen, entry.screen);
        } catch (const TFatalException& exception) {
            return exception.GetMessage();
        }
        return {};
    }

    GFX::TScreenFactory* screens = nullptr;
};

TEST_F(ScreenElementsTest, EveryKeyOfTheStateFactoryHasItsScreenHere)
{
    std::set<std::string> keys;
    for (const NoNo::TNoNoStateFactory::TKey& entry : NoNo::TNoNoStateFactory::GetKeys())
        if (entry.available)
            keys.insert(entry.key);
    std::set<std::string> listed;
    for (const auto& [key, entry] : KeyScreens())
        listed.insert(key);
    EXPECT_EQ(listed, keys);
}

TEST_F(ScreenElementsTest, EveryScreenBuildsAndFillsItsElements)
{
    std::vector<ScreenCase> cases;
    for (const auto& [key, entry] : KeyScreens())
        cases.push_back(entry);
    cases.insert(cases.end(), OtherScreens().begin(), OtherScreens().end());
    for (const ScreenCase& entry : cases) {
        if (entry.screen == nullptr)
            continue;
        SCOPED_TRACE(entry.screen);
        std::unique_ptr<GFX::TCompositeBlitter> screen = Build(entry.screen);
        ASSERT_NE(screen, nullptr);
        if (entry.fill) {
            EXPECT_EQ(FailureOf(entry, *screen), "");
        }
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

TEST_F(ScreenElementsTest, ATagLostFromAScriptStopsTheScreenNamingScreenAndTag)
{
    struct Case
    {
        ScreenCase screen;
        const char* tag;
    };
    const Case cases[] = {
        {{NoNo::TTutorialScreenElements::kScreen, Fill<NoNo::TTutorialScreenElements>()}, "manual"},
        {{NoNo::TTutorialMenuElements::kScreen, Fill<NoNo::TTutorialMenuElements>()}, "music"},
        {{NoNo::TMainMenuElements::kScreen, Fill<NoNo::TMainMenuElements>()}, "greeting"},
        {{NoNo::TLevelEditorElements::kScreen, Fill<NoNo::TLevelEditorElements>()}, "tolerance"},
        {{"s170_comic", Fill<NoNo::TStoryPageElements>()}, "treasuremap"},
        // The temple map: one of a temple's pictures, the statue's face and the pedestal's waiting text.
        {{NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}, "tempel-renoviert-14"},
        {{NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}, "nose-button"},
        {{NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}, "bigheadsockel2"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tag);
        boxes.Clear();
        std::unique_ptr<GFX::TCompositeBlitter> screen = Build(entry.screen.screen);
        ASSERT_NE(screen, nullptr);
        GFX::TBlitter* element = screen->FindByTag(entry.tag);
        ASSERT_NE(element, nullptr);
        element->SetTag(std::string(entry.tag) + "-renamed");
        EXPECT_EQ(FailureOf(entry.screen, *screen),
                  std::string("could not find blitter with tag ") + entry.tag + " in screen " + entry.screen.screen);
        ASSERT_FALSE(boxes.Shown().empty());
    }
}

TEST_F(ScreenElementsTest, AnElementOfAnotherKindStopsTheScreenToo)
{
    struct Case
    {
        ScreenCase screen;
        const char* tag;
        // The element of another kind that takes the tag.
        const char* stranger;
    };
    const Case cases[] = {
        // The tutorial's text box given to a picture: no text could be set on it.
        {{NoNo::TTutorialScreenElements::kScreen, Fill<NoNo::TTutorialScreenElements>()}, "manual", "textpanel"},
        // The statue's words given to the menu button, the nose's button to the pedestal's plain picture.
        {{NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}, "statuetext", "menu"},
        {{NoNo::TTempleScreenElements::kScreen, Fill<NoNo::TTempleScreenElements>()}, "nose-button", "pedestal"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tag);
        std::unique_ptr<GFX::TCompositeBlitter> screen = Build(entry.screen.screen);
        ASSERT_NE(screen, nullptr);
        screen->FindByTag(entry.tag)->SetTag(std::string(entry.tag) + "-old");
        screen->FindByTag(entry.stranger)->SetTag(entry.tag);
        EXPECT_EQ(FailureOf(entry.screen, *screen),
                  std::string("could not find blitter with tag ") + entry.tag + " in screen " + entry.screen.screen);
    }
}

// The temple map lays its captions over itself at places its script keeps; a script without one of them
// stops the map, naming the place and the screen.
TEST_F(ScreenElementsTest, TheTempleMapsPlacesAreInItsScriptAndALostOneIsNamed)
{
    // The factory reads its script when it first builds a screen.
    ASSERT_NE(Build(NoNo::TTempleScreenElements::kScreen), nullptr);
    ASSERT_TRUE(NoNo::TTempleScreenPlaces::Read(1.0f).has_value());
    const TiXmlElement* script = screens->FindIndexedElement(NoNo::TTempleScreenPlaces::kScreenId);
    ASSERT_NE(script, nullptr);
    const char* const places[] = {"place-caption-upper-first", "place-caption-upper-second",
                                  "place-caption-lower-first", "place-caption-lower-second"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        const std::unique_ptr<TiXmlNode> copy(script->Clone());
        TiXmlElement* tagged = FindTagged(*copy->ToElement(), place);
        ASSERT_NE(tagged, nullptr);
        tagged->SetAttribute("tag", std::string(place) + "-renamed");
        std::string failure;
        try {
            NoNo::TTempleScreenPlaces::From(*copy->ToElement(), NoNo::TTempleScreenPlaces::kScreenId, 1.0f);
        } catch (const TFatalException& exception) {
            failure = exception.GetMessage();
        }
        EXPECT_EQ(failure, std::string("the screen s5_tempelauswahlscreen has no place ") + place);
    }
}

} // namespace
