// The game screen's presenters on the real game screen: the elements it looks up once at entry, the
// head-up counters, the time display with its sun and doors at the script's places, the professor, and
// the developer's keys that change the level's numbers.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/GameProgress.h"
#include "game/play/hud/TimeDisplay.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/support/GameMainStarts.h"

namespace {

constexpr int32_t kRisen = playscreentest::kProfessorRisenMs;
constexpr int32_t kGone = playscreentest::kProfessorGoneMs;

using TNeed = NoNo::TRegularScreenElements::TNeed;

class GameScreenPresentersOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A level of five minutes on the game screen for a player past the professor's idle help; with the
    // developer switch on when asked.
    NoNo::S41_Regular& StartLevel(bool developer = false)
    {
        host->SetHiddenWord("plumtreegold", "appear2.ogg");
        if (developer)
            for (const char letter : std::string("plumtreegold"))
                Press(letter);
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->AddProfile("Ada");
        progress->GetCurrentProfile()->currentLevel = 41;
        progress->GetCurrentProfile()->levelsSolved = 41;
        main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 41, 300));
        host->GetStateManager().Start(main);
        ApplySwitch();
        host->RunFramesFor(3000, false);
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    template <class T> T* Element(NoNo::S41_Regular& play, const std::string& tag)
    {
        return dynamic_cast<T*>(play.GetBlitter(tag, false, true));
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

TEST_F(GameScreenPresentersOnHostTest, TheGameScreenHoldsEveryElementAndAScreenWithoutThemIsAnErrorAtEntry)
{
    NoNo::S41_Regular& play = StartLevel();
    // What the entry looked up is what the screen shows.
    const NoNo::TRegularScreenElements& entered = play.GetScreenElements();
    EXPECT_EQ(entered.time, Element<GFX::TLCDBlitter>(play, "timelcd"));
    EXPECT_EQ(entered.score, Element<GFX::TLCDBlitter>(play, "scorelcd"));
    EXPECT_EQ(entered.jewels, Element<GFX::TCompositeBlitter>(play, "jewels"));
    // The four-pot layout: its pots carry the tags the tally finds them by.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(entered.gluePots[std::size_t(i)], play.GetBlitter("glue" + std::to_string(i), false, true)) << i;

    // A fresh game screen holds every element; of the three-pot layout the fourth pot is none.
    GFX::TScreenFactory& factory = *GFX::TScreenFactory::GetSingleton();
    std::unique_ptr<GFX::TCompositeBlitter> fresh = factory.CreateScreen(NoNo::S41_Regular::kScreenName, 1);
    ASSERT_NE(fresh, nullptr);
    const NoNo::TRegularScreenElements every =
        NoNo::TRegularScreenElements::Look(*fresh, NoNo::S41_Regular::kScreenName, TNeed::Every, true);
    EXPECT_NE(every.sun, nullptr);
    EXPECT_NE(every.doors, nullptr);
    EXPECT_NE(every.jumpToLevel, nullptr);
    EXPECT_NE(every.gluePots[2], nullptr);
    EXPECT_EQ(every.gluePots[3], nullptr);
    EXPECT_EQ(fresh->FindByTag("glue4-0"), nullptr) << "the unused layout goes";

    // The tutorial's screen lacks most of them: asked for every one, its entry ends with a named error.
    std::unique_ptr<GFX::TCompositeBlitter> tutorial = factory.CreateScreen("s13_tutorial", 1);
    ASSERT_NE(tutorial, nullptr);
    try {
        NoNo::TRegularScreenElements::Look(*tutorial, "s13_tutorial", TNeed::Every, false);
        ADD_FAILURE() << "a screen without the game screen's elements was taken";
    } catch (const TFatalException& error) {
        EXPECT_NE(error.GetMessage().find("in screen s13_tutorial"), std::string::npos) << error.GetMessage();
    }
    const NoNo::TRegularScreenElements some =
        NoNo::TRegularScreenElements::Look(*tutorial, "s13_tutorial", TNeed::WhatIsThere, false);
    EXPECT_NE(some.handButton, nullptr);
    EXPECT_NE(some.hammerButton, nullptr);
    EXPECT_EQ(some.time, nullptr);
    EXPECT_EQ(some.sun, nullptr);
}

TEST_F(GameScreenPresentersOnHostTest, TheHudCountersShowWhatTheyAreGiven)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::THudCounters& hud = play.GetHud();
    auto* dimensions = Element<GFX::TFontBlitter>(play, "leveldimensions");
    ASSERT_NE(dimensions, nullptr);
    EXPECT_EQ(dimensions->GetText(), "Dim: 5x5");

    hud.ShowScore(1234);
    EXPECT_EQ(Element<GFX::TLCDBlitter>(play, "scorelcd")->GetValue(), 1234);
    hud.ShowComboInfo("Combos: 2");
    EXPECT_EQ(Element<GFX::TFontBlitter>(play, "comboinfo")->GetText(), "Combos: 2");
    hud.ShowMistakesAndGuesses(3, 7);
    EXPECT_EQ(Element<GFX::TFontBlitter>(play, "mistakescounter")->GetText(), "3");
    EXPECT_EQ(Element<GFX::TFontBlitter>(play, "ratecounter")->GetText(), "7");

    // The pots beyond those left go at once; the first ones stay.
    struct Case
    {
        int32_t glueLeft;
        int32_t potsShown;
    };
    const Case cases[] = {{4, 4}, {3, 3}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        hud.ShowGlue(c.glueLeft);
        int32_t shown = 0;
        for (int32_t i = 0; i < 4; ++i)
            if (GFX::TBlitter* pot = hud.GluePot(i); pot != nullptr && pot->IsShown())
                ++shown;
        EXPECT_EQ(shown, c.potsShown) << c.glueLeft << " left";
    }
    EXPECT_EQ(hud.GluePot(4), nullptr);
    EXPECT_EQ(hud.GluePot(-1), nullptr);

    // The last owl gone, the coins and the owl's button fade away.
    GFX::TBlitter* coins = play.GetBlitter("hintsleft", false, true);
    GFX::TBlitter* owl = play.GetBlitter("hintbutton", false, true);
    hud.ShowOwls(2);
    host->RunFramesFor(400, false);
    EXPECT_TRUE(coins->IsShown());
    EXPECT_TRUE(owl->IsShown());
    hud.ShowOwls(0);
    host->RunFramesFor(400, false);
    EXPECT_FALSE(coins->IsShown());
    EXPECT_FALSE(owl->IsShown());
    // Without the developer switch the developer's read-outs stay hidden, the jump field's text too.
    EXPECT_FALSE(play.GetBlitter("levelcounter", false, true)->IsShown());
    EXPECT_TRUE(hud.JumpToLevelText().has_value());
    EXPECT_TRUE(hud.IsToolSliderShown());
}

TEST_F(GameScreenPresentersOnHostTest, TheSunRunsThePlacesOfTheScriptAndTheDoorsMeetOverThePicture)
{
    NoNo::S41_Regular& play = StartLevel();
    const std::optional<NoNo::TGameScreenPlaces> places = NoNo::TGameScreenPlaces::Read();
    ASSERT_TRUE(places.has_value());
    GFX::TBlitter* sun = play.GetBlitter("sun", false, true);
    ASSERT_NE(sun, nullptr);

    NoNo::TTimeDisplay display;
    const NoNo::TRegularScreenElements& elements = play.GetScreenElements();
    display.Attach(&elements, &*places);
    display.StartTimeLapse(100);
    sun->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(sun->GetMotorPosition(), places->sunPath.front()) << "dawn";
    EXPECT_GT(display.GetRunningClockCount(), 0u);
    // The whole time taken at once: the sun has set on its last place.
    display.MoveTimeLapse(100, 500);
    host->RunFramesFor(800, false);
    EXPECT_EQ(sun->GetMotorPosition(), places->sunPath.back()) << "dusk";

    display.ShowSeconds(-5);
    EXPECT_EQ(Element<GFX::TLCDBlitter>(play, "timelcd")->GetValue(), 0) << "no time shows as none left";

    // The doors slide from outside the picture and meet over it.
    GFX::TCompositeBlitter* doors = elements.doors;
    const std::size_t before = doors->GetChildCount();
    display.CloseDoors();
    ASSERT_EQ(doors->GetChildCount(), before + 2);
    // The doors slide on their own; the lost level's ending waits the 2.5 s for them.
    host->RunFramesFor(2500, false);
    std::vector<GFX::TMyPoint> closed;
    for (std::size_t i = before; i < doors->GetChildCount(); ++i)
        closed.push_back(doors->GetChild(i)->GetMotorPosition());
    EXPECT_NE(std::find(closed.begin(), closed.end(), places->leftDoorTo), closed.end());
    EXPECT_NE(std::find(closed.begin(), closed.end(), places->rightDoorTo), closed.end());
}

TEST_F(GameScreenPresentersOnHostTest, TheProfessorRisesSpeaksInTheBubbleHisWordsFitAndLeaves)
{
    NoNo::S41_Regular& play = StartLevel();
    ASSERT_FALSE(play.IsProfessorUp());
    // Longer words take a bubble at least as large; the longest the largest.
    const auto words = [](int count) {
        std::string text = "Gut";
        for (int i = 1; i < count; ++i)
            text += " gemacht";
        return text;
    };
    const std::string texts[] = {words(1), words(12), words(80)};
    int chosenBefore = -1;
    for (const std::string& text : texts) {
        play.GetPlay().GetView().ShowProfessorMessage(text, true, true);
        ASSERT_TRUE(play.IsProfessorUp()) << text.size();
        EXPECT_EQ(play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true), nullptr)
            << "he rises on the frames";
        host->RunFramesFor(kRisen, false);
        GFX::TBlitter* professor = play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true);
        ASSERT_NE(professor, nullptr) << text.size();
        auto& composite = dynamic_cast<GFX::TCompositeBlitter&>(*professor);
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i)
            if (composite.FindByTag("profspeechbubble" + std::to_string(i))->IsShown())
                shown.push_back(i);
        ASSERT_EQ(shown.size(), 1u) << "one bubble for " << text.size() << " letters";
        EXPECT_GE(shown.front(), chosenBefore) << text.size();
        chosenBefore = shown.front();
        play.DismissProfessor(true);
        EXPECT_FALSE(play.IsProfessorUp());
        host->RunFramesFor(kGone, false);
    }
    EXPECT_EQ(chosenBefore, 2);

    // Holding the board's focus he stops the clock until he has left.
    play.ShowProfessor("Sieh her.", true, true, nullptr, false);
    EXPECT_TRUE(play.GetPlay().IsClockPaused());
    host->RunFramesFor(playscreentest::kBoardFocusMs + kRisen, false);
    play.DismissProfessor(true);
    EXPECT_TRUE(play.GetPlay().IsClockPaused()) << "his leaving keeps the clock";
    host->RunFramesFor(playscreentest::kBoardFocusMs + kGone, false);
    EXPECT_FALSE(play.GetPlay().IsClockPaused());
}

// His rise plays on the host's frames: the call returns at once, the board answers a click in the frame
// it comes in, and a close given during the rise sends him off as soon as he stands, with his words said.
TEST_F(GameScreenPresentersOnHostTest, TheProfessorRisesOnTheFramesAndAClickDuringHisRiseIsTaken)
{
    NoNo::S41_Regular& play = StartLevel();
    ASSERT_FALSE(play.IsProfessorUp());
    bool stood = false;
    play.ShowProfessor("Sieh her.", true, false, nullptr, false, [&stood] { stood = true; });
    EXPECT_TRUE(play.IsProfessorUp());
    EXPECT_FALSE(stood) << "the call returns while he rises";
    host->RunFramesFor(NoNo::TProfessorPresenter::kRiseMs / 2, false);
    EXPECT_FALSE(stood) << "half-way up";
    EXPECT_EQ(play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true), nullptr);

    // The first gem: taken at once, while he rises.
    NoNo::TBoard& board = play.GetBoard();
    const GFX::TMyPoint gem = LayoutOf(board).GetFieldCentre(0, 0);
    play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
    play.GetPlay().OnMouseUp();
    EXPECT_NE(board.GetField(0, 0)->GetMark(), NoNo::TFieldMark::Covered) << "the click counts in its own frame";

    // The player closes him before he stands.
    GFX::TUserInteractionEvent click;
    play.OnCommand(click, "hintclose0");
    EXPECT_TRUE(play.IsProfessorUp()) << "he stands first";
    host->RunFramesFor(kRisen, false);
    EXPECT_TRUE(stood) << "the rise has ended on the frames";
    EXPECT_FALSE(play.IsProfessorUp()) << "and the close taken during it sends him off";
    GFX::TBlitter* leaving = play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true);
    ASSERT_NE(leaving, nullptr) << "he leaves from where he stood";
    int32_t bubbles = 0;
    for (int i = 0; i < 3; ++i)
        if (auto* words = dynamic_cast<GFX::TFontBlitter*>(
                dynamic_cast<GFX::TCompositeBlitter&>(*leaving).FindByTag("professormessage" + std::to_string(i))))
            bubbles += words->GetText() == "Sieh her." ? 1 : 0;
    EXPECT_EQ(bubbles, 3) << "his words were said";
    host->RunFramesFor(kGone, false);
    EXPECT_EQ(play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true), nullptr) << "and gone";
}

// The whole professor is his button while he stands; leaving, the button goes down with him, and the
// verbose log's controls line (which reads the hit rectangle) never names the place he has left.
TEST_F(GameScreenPresentersOnHostTest, TheProfessorsButtonGoesWhereHeGoes)
{
    NoNo::S41_Regular& play = StartLevel();
    play.GetPlay().GetView().ShowProfessorMessage("Gut gemacht", true, true);
    host->RunFramesFor(kRisen, false);
    GFX::TBlitter* professor = play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, false, true);
    ASSERT_NE(professor, nullptr);
    auto& composite = dynamic_cast<GFX::TCompositeBlitter&>(*professor);
    auto* button = dynamic_cast<GFX::TIconButtonBlitter*>(composite.FindByTag("professorbutton"));
    GFX::TBlitter* body = composite.FindByTag("professorcomposite");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(body, nullptr);
    const GFX::TMyRect standing = button->GetHitRect();
    EXPECT_EQ(standing, body->GetCurrentRect());

    play.DismissProfessor(false);
    host->RunFramesFor(300, false);
    const GFX::TMyRect leaving = body->GetCurrentRect();
    ASSERT_GT(leaving.origin.y, standing.origin.y) << "he is on his way down";
    EXPECT_EQ(button->GetHitRect().origin, leaving.origin);
    host->RunFramesFor(1200, false);
}

TEST_F(GameScreenPresentersOnHostTest, TheDevelopersNumberKeysChangeTheLevelAndThePlayer)
{
    NoNo::S41_Regular& play = StartLevel(true);
    ASSERT_TRUE(host->GetInput().GetHiddenWord().WasFound());
    NoNo::TLevelPlay& rules = play.GetPlay();
    NoNo::TProfileState& player = *play.PlayerProfile();
    struct Case
    {
        int32_t key;
        const char* effect;
        std::function<bool()> done;
    };
    const int64_t scoreBefore = rules.GetProgress().score;
    const Case cases[] = {
        {'x', "the top rank", [&] { return player.rank == 29; }},
        {'q', "half a million points", [&] { return rules.GetProgress().score == scoreBefore + 500000; }},
        {'d', "two seconds left", [&] { return rules.GetProgress().secondsLeft <= 2; }},
        {'s', "the automatic tool", [&] { return rules.GetDeveloperAutoTool(); }},
        {SDLK_DOWN, "the clock held", [&] { return rules.IsClockPaused(); }},
        {SDLK_UP, "the clock running", [&] { return !rules.IsClockPaused(); }},
        {'m', "a player late in the game",
         [&] { return player.levelsSolved == player.currentLevel && player.levelsSolved > 41; }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.done()) << c.effect << " before its key";
        Press(c.key);
        EXPECT_TRUE(c.done()) << c.effect;
    }
}

} // namespace
