// The front end's ways into the states around it: the factory keys and flow steps that need a player,
// the flow's decisions made into states through the makers and the launcher, the editor's play-test,
// and the testers' survey address.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Service.h"
#include "engine/menus/SimpleMenuState.h"
#include "engine/resources/ResManager.h"
#include "game/model/GameProgress.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/S600_Betatest.h"
#include "game/screens/ScreenServices.h"
#include "tests/support/TempFolder.h"

namespace {

// A stand-in for a state another part of the game makes; it remembers what it was made for.
class TMadeState : public GFX::TSimpleMenuState
{
public:
    explicit TMadeState(std::string what) : TSimpleMenuState("made"), made(std::move(what)) {}
    std::string made;
};

// A null state and a state of any other class both give "(none)", so a wrong result shows up as a
// readable mismatch instead of a crash.
std::string MadeFor(const std::shared_ptr<TAbstractState>& state)
{
    auto* made = dynamic_cast<TMadeState*>(state.get());
    return made != nullptr ? made->made : std::string("(none)");
}

// Answers with labelled states in place of real screens: the label carries the arguments that
// matter, and MadeFor reads it back.
class TRecordingLauncher : public NoNo::IGameStateLauncher
{
public:
    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel>) override
    {
        return std::make_shared<TMadeState>("level");
    }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string& path, bool arcade) override
    {
        // Only the file's name goes into the label, so the expectations do not depend on the
        // folder the level is looked for in.
        return std::make_shared<TMadeState>(std::filesystem::path(path).filename().string() +
                                            (arcade ? " arcade" : ""));
    }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return std::make_shared<TMadeState>("tutorial"); }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) override
    {
        return std::make_shared<TMadeState>("second tutorial " + std::to_string(flag));
    }
    // No key can be made here, which is what the test of refused program keys builds on.
    std::shared_ptr<TAbstractState> CreateByKey(const std::string&) override { return nullptr; }
};

// The makers' table and the play-test flag are global, so the fixture resets them around each
// test; a launcher is registered and withdrawn by the test that needs it.
class FrontEndWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts without makers and calls RegisterMakers itself.
        NoNo::FlowScreenMakers() = {};
        // Gives s80_hint to s85_hint the levels 100 to 105; the flow test later finds its help
        // page through s82_hint, level 102.
        for (int i = 0; i < 6; ++i)
            resources.SetInt("s8" + std::to_string(i) + "_hint", 100 + i);
    }
    void TearDown() override
    {
        NoNo::FlowScreenMakers() = {};
        NoNo::SetEditorPlayTest(false);
    }

    void RegisterMakers()
    {
        NoNo::TFlowScreenMakers& makers = NoNo::FlowScreenMakers();
        makers.templeSelection = [](uint32_t mode) {
            return std::make_shared<TMadeState>("temple " + std::to_string(mode));
        };
        makers.pages = [](const std::string& page) { return std::make_shared<TMadeState>(page); };
        makers.ranking = [] { return std::make_shared<TMadeState>("ranking"); };
        makers.credits = [] { return std::make_shared<TMadeState>("credits"); };
    }

    // The caller has to hold on to the result: the factory and the flow functions are not handed
    // it, yet they read and change its profile. The added profile is the current one from here on.
    std::unique_ptr<NoNo::TGameProgress> MakeProgress()
    {
        // Both folders are created before the store is given their paths; ProfilesWritten also
        // needs save/ to exist.
        std::filesystem::create_directories(folder.Path() + "save/");
        std::filesystem::create_directories(folder.Path() + "common/");
        auto progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(folder.Path() + "save/", folder.Path() + "common/"));
        progress->AddProfile("Ottilie");
        return progress;
    }

    // Adding the profile leaves save/ empty, so a file in it means that a later step saved. The
    // check throws if the folder is not there, so MakeProgress comes first.
    bool ProfilesWritten() const { return !std::filesystem::is_empty(folder.Path() + "save/"); }

    testsupport::TempFolder folder{"frontend-wiring"};
    GFX::TResManager resources{uint64_t(1) << 30, uint64_t(1) << 29};
};

TEST_F(FrontEndWiringTest, KeysThatReadThePlayersProgressAreRefusedWithoutAPlayer)
{
    // Makers and launcher are both in place, so the missing player is the only reason left for a
    // refusal.
    RegisterMakers();
    TRecordingLauncher launcher;
    GFX::TService<NoNo::IGameStateLauncher>::Register(launcher);
    NoNo::TNoNoStateFactory factory;
    for (const char* key : {"s5_templeselection", "s5_tempelauswahlscreen", "s41_regular"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(NoNo::NeedsCurrentProfile(key));
        EXPECT_THROW(factory.CreateState(key), TGeneralException);
    }
    // The launcher is a local of the test and has to leave the service before it is destroyed.
    GFX::TService<NoNo::IGameStateLauncher>::Withdraw(launcher);
    EXPECT_FALSE(NoNo::NeedsCurrentProfile("s3_mainmenu"));
    // The flow's steps stay where they are.
    EXPECT_EQ(NoNo::GetNextMenuState(), nullptr);
    // With no player the flow gives null instead of throwing, unlike the factory's keys above.
    EXPECT_EQ(NoNo::LeaveLevel(false).next, nullptr);
    EXPECT_EQ(NoNo::MakeTempleSelection(0), nullptr);
}

TEST_F(FrontEndWiringTest, TheTempleKeyStartsPastTheFirstTemplesLevels)
{
    RegisterMakers();
    auto progress = MakeProgress();
    NoNo::TNoNoStateFactory factory;
    struct Case
    {
        int32_t before;
        int32_t after;
    };
    // Level 5 is raised to 17, level 40 is already past that and stays, and a negative level is
    // left as it is.
    for (const Case c : {Case{5, 17}, Case{40, 40}, Case{-3, -3}}) {
        progress->GetCurrentProfile()->currentLevel = c.before;
        // Making the state is what changes the profile, so the level is compared only after this
        // call.
        EXPECT_EQ(MadeFor(factory.CreateState("s5_templeselection")), "temple 0");
        EXPECT_EQ(progress->GetCurrentProfile()->currentLevel, c.after) << c.before;
    }
}

TEST_F(FrontEndWiringTest, KeysOfOtherPartsAreMadeByTheirMakersAndTheLauncher)
{
    NoNo::TNoNoStateFactory factory;
    auto progress = MakeProgress();
    // Without the program's launcher, the tutorials stay unknown.
    EXPECT_THROW(factory.CreateState("s13_tutorial"), TFatalException);

    RegisterMakers();
    TRecordingLauncher launcher;
    GFX::TService<NoNo::IGameStateLauncher>::Register(launcher);
    // The labels also show the arguments: the second tutorial gets flag 0, the collapse key opens
    // arcade.lv with the arcade flag set, and the story key leads to the page s84_maus. Some keys
    // start with a capital letter.
    const std::pair<const char*, const char*> cases[] = {
        {"s13_tutorial", "tutorial"},         {"s14_realtutorial", "second tutorial 0"},
        {"s44_collapse", "arcade.lv arcade"}, {"S90_ranking", "ranking"},
        {"s200_credits", "credits"},          {"S80_StoryAndHelpScreens", "s84_maus"},
    };
    for (const auto& [key, made] : cases)
        EXPECT_EQ(MadeFor(factory.CreateState(key)), made) << key;
    GFX::TService<NoNo::IGameStateLauncher>::Withdraw(launcher);
}

// A key of the program whose state could not be made now (the launcher met a damaged level file and
// keeps its name for the box) is refused as one without a player is: the start goes on at the main menu,
// and the crash road is never taken.
TEST_F(FrontEndWiringTest, AProgramKeyTheLauncherCannotMakeNowIsRefusedNotFatal)
{
    // Being static, the flag can be reached from a handler that captures nothing. It outlives the
    // test body, so it is set back by hand for a repeated run.
    static bool crashRoadTaken = false;
    crashRoadTaken = false;
    // The handler is global too; the earlier one is kept and put back at the end.
    const GFX::FatalExceptionHandler previous = GFX::GetFatalExceptionHandler();
    GFX::SetFatalExceptionHandler([](const std::string&) { crashRoadTaken = true; });
    NoNo::TNoNoStateFactory factory;
    auto progress = MakeProgress();
    RegisterMakers();
    TRecordingLauncher launcher;
    GFX::TService<NoNo::IGameStateLauncher>::Register(launcher);
    for (const char* key : {"s41_regular", "s32_leveleditor", "T1000_Blittertest"}) {
        SCOPED_TRACE(key);
        try {
            // The call has to throw, and returning is a failure. The fatal type is caught first,
            // so it counts as a failure even if it is a kind of TGeneralException as well.
            factory.CreateState(key);
            ADD_FAILURE() << "no refusal";
        } catch (const TFatalException&) {
            ADD_FAILURE() << "fatal";
        } catch (const TGeneralException& refused) {
            // The refusal has to name the key, so that whoever reads the message can tell which
            // state was asked for.
            EXPECT_NE(refused.GetMessage().find(key), std::string::npos) << refused.GetMessage();
        }
    }
    GFX::TService<NoNo::IGameStateLauncher>::Withdraw(launcher);
    GFX::SetFatalExceptionHandler(previous);
    EXPECT_FALSE(crashRoadTaken);
}

TEST_F(FrontEndWiringTest, TheTemplesEndIsMarkedSavedAndLeadsToItsPage)
{
    RegisterMakers();
    auto progress = MakeProgress();
    NoNo::TProfileState& profile = *progress->GetCurrentProfile();
    // Fourteen levels solved with no temple reached yet: the step raises templeReached from -1 to
    // 1, saves the profile and opens the story page.
    profile.secondTutorialPartDone = 1;
    profile.currentLevel = 14;
    profile.levelsSolved = 14;
    profile.templeReached = -1;
    EXPECT_EQ(MadeFor(NoNo::GetNextMenuState()), "s165_story");
    EXPECT_EQ(profile.templeReached, 1);
    EXPECT_TRUE(ProfilesWritten());
    // A help page's level from the integer resources.
    profile.currentLevel = 102;
    // Level 102 equals s82_hint, set in SetUp as 100 + 2, so the flow chooses the page s82_farben.
    profile.levelsSolved = 20;
    EXPECT_EQ(MadeFor(NoNo::GetNextMenuState()), "s82_farben");
}

TEST_F(FrontEndWiringTest, APlayTestOfTheEditorGoesBackAndLeavesTheProfileAlone)
{
    RegisterMakers();
    auto progress = MakeProgress();
    NoNo::TProfileState& profile = *progress->GetCurrentProfile();
    // The values are chosen so that leaving the level in the quest has something to do: a
    // suspended level to clear, and a score of 5000 well over the 100 needed for the next rank.
    profile.levelsSolved = 14;
    profile.templeReached = -1;
    profile.suspendedLevel = 7;
    profile.totalScore = 5000;
    profile.nextRankScore = 100;
    // A full copy, so the comparison below covers the profile's other fields as well as those set
    // here.
    const NoNo::TProfileState before = profile;

    NoNo::SetEditorPlayTest(true);
    const NoNo::TAfterLevel after = NoNo::LeaveLevel(false);
    EXPECT_TRUE(after.backToEditor);
    EXPECT_EQ(after.next, nullptr);
    EXPECT_TRUE(profile == before);
    EXPECT_FALSE(ProfilesWritten());

    // The same level in the quest clears the suspended level and leads to the rank-up screen.
    NoNo::SetEditorPlayTest(false);
    // The first call left the profile as it was, so the play-test flag is the only thing that
    // differs between the two calls.
    const NoNo::TAfterLevel quest = NoNo::LeaveLevel(false);
    EXPECT_FALSE(quest.backToEditor);
    EXPECT_EQ(MadeFor(quest.next), "ranking");
    EXPECT_EQ(profile.suspendedLevel, -1);
}

TEST_F(FrontEndWiringTest, TheSurveyQueryCarriesTheProgressInItsOrder)
{
    NoNo::TProfileState profile;
    // The order and spelling of the whole query are compared as one string, so a parameter that is
    // moved, renamed or left out fails the test.
    profile.currentLevel = 30;
    profile.mistakeCounter = 4;
    profile.rank = 3;
    // The score is written as an unsigned 32-bit number, so -1 becomes 4294967295.
    profile.totalScore = -1;
    profile.keptValue1 = 6;
    profile.tutorialReOffers = 2;
    profile.keptValue3 = 900;
    profile.levelsSolved = 29;
    // The text contains characters with a meaning in a query. Unescaped, its & would start a
    // second ra parameter and its # would end the query; they have to arrive as %26 and %23, with
    // = as %3D and the space as %20.
    profile.reservedText = "a&ra=29 #x";
    profile.guessCounter = 11;
    struct Case
    {
        const char* language;
        const char* lang;
    };
    // German is the only language here with a name of its own; French is reported as english.
    for (const Case c : {Case{"de", "german"}, Case{"en", "english"}, Case{"fr", "english"}}) {
        EXPECT_EQ(NoNo::S600_Betatest::BuildSurveyQuery(profile, c.language, 800, 2400),
                  std::string("rm=ShowMarrowdaleSignupForm&lang=") + c.lang +
                      "&l9=30&pm=4&ra=3&sco=4294967295&l6=6&tut=2&tud=900&scr=800&cp=2400&te=2"
                      "&fl=a%26ra%3D29%20%23x&gu=11");
    }
}

TEST_F(FrontEndWiringTest, OnlyAnHttpsServerIsAskedForTheSurvey)
{
    // An empty result means refused. A port is kept and a closing slash dropped, while another
    // scheme, a path with a query, a user name, a space or an empty host refuses the whole
    // setting.
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.velmoor.example", "https://www.velmoor.example"},
        {"https://survey.example:8443/", "https://survey.example:8443"},
        {"http://www.velmoor.example", ""},
        {"https://evil.example/x?y", ""},
        {"https://user@evil.example", ""},
        {"https://", ""},
        {"https://a b", ""},
        {"file:///etc/passwd", ""},
    };
    for (const auto& [setting, accepted] : cases)
        EXPECT_EQ(NoNo::S600_Betatest::AcceptedServer(setting), accepted) << setting;
    EXPECT_EQ(NoNo::S600_Betatest::SurveyAddress("https://s.example", "rm=x"),
              "https://s.example/cgi-bin/betasurvey.pl?rm=x");
}

// The testers' screen: only a click on "takesurvey" opens the survey, through the browser launcher with
// the whole address as one argument; "quit" asks the game to end; any other command does nothing.
TEST_F(FrontEndWiringTest, TheTestersScreenOpensTheSurveyOnlyOnTheClick)
{
    // Stands in for the game's control and counts the requests to quit, so the test can tell that
    // other commands made none.
    class TQuitRecorder : public GFX::IGameControl
    {
    public:
        void StartFirstScreens() override {}
        void RequestQuit() override { ++quits; }
        void SetMouseCursorByName(const std::string&) override {}
        std::string GetPlayerName() const override { return "Ottilie"; }
        int quits = 0;
    } control;
    GFX::TService<GFX::IGameControl>::Register(control);
    const std::string browser = folder.Path() + "xdg-open";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && /bin/mv \"$0.part\" \"$0.out\"\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const testsupport::ScopedEnvironment path("PATH", folder.Path());
    auto progress = MakeProgress();
    progress->GetCurrentProfile()->reservedText = "x&y";
    NoNo::S600_Betatest beta;
    GFX::TUserInteractionEvent click;

    // An unknown command, another screen's button and an empty command must neither quit nor start
    // the browser.
    for (const char* command : {"credits", "mr_ok", ""})
        beta.OnCommand(click, command);
    EXPECT_EQ(control.quits, 0);
    EXPECT_FALSE(std::filesystem::exists(browser + ".out"));

    beta.OnCommand(click, "takesurvey");
    std::string opened;
    // The script runs as a process of its own, so its file may come later: up to 500 tries with 10
    // ms between them, about five seconds. While the file is missing, getline leaves `opened`
    // empty and the loop goes on.
    for (int attempt = 0; attempt < 500 && opened.empty(); ++attempt) {
        std::ifstream file(browser + ".out");
        std::getline(file, opened);
        if (opened.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix; the language after it is left open.
    EXPECT_EQ(opened.rfind("https://www.velmoor.example/cgi-bin/betasurvey.pl?rm=ShowMarrowdaleSignupForm&lang=", 0),
              0u)
        << opened;
    // The profile's text is escaped on this way too, and a fresh profile has no guesses, hence
    // gu=0.
    EXPECT_NE(opened.find("&fl=x%26y&gu=0"), std::string::npos) << opened;

    beta.OnCommand(click, "quit");
    EXPECT_EQ(control.quits, 1);
    // The control is a local object, so it is withdrawn before the test returns.
    GFX::TService<GFX::IGameControl>::Withdraw(control);
}

TEST_F(FrontEndWiringTest, PerLanguageFilesFallBackToEnglishThenToNothing)
{
    const std::string dir = folder.Path() + "sayings/";
    std::filesystem::create_directories(dir);
    struct Case
    {
        const char* language;
        std::vector<const char*> present;
        const char* found;
    };
    // The fallback goes one way: German falls back to the English file, but English with only a
    // German file finds nothing.
    const Case cases[] = {
        {"de", {"statue-de.txt", "statue-en.txt"}, "statue-de.txt"},
        {"de", {"statue-en.txt"}, "statue-en.txt"},
        {"en", {"statue-de.txt"}, ""},
        {"de", {}, ""},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, or a file from the case before would be found.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const char* name : c.present)
            std::ofstream(dir + name) << "x";
        GFX::SetLanguageCode(c.language);
        const std::string found = NoNo::FindLanguageFile(dir, "statue", ".txt");
        // A miss gives an empty string, not the bare folder, so the folder is put in front only
        // where a file is expected.
        EXPECT_EQ(found, *c.found == '\0' ? std::string() : dir + c.found) << c.language << " " << c.present.size();
    }
    // The language code is global and outlives the test, so it is set to English again for those
    // that follow.
    GFX::SetLanguageCode("en");
}

} // namespace
