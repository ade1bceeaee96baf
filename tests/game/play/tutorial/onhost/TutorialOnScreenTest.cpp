// Both tutorials played on the real game host by clicks, as a player makes them: on the fields of the
// task line with the tool the field needs, on the tool buttons, the next button, the OK of every
// explanation note and the buttons of the tutorial menu. Each walk checks the pages it passes, every
// explanation the tutorial gives for a wrong move, and what the finished tutorial leaves in the
// profile, the player's log and the next screen.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/ScreenMode.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LineBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/ProgressHost.h"
#include "game/model/RowHint.h"
#include "game/play/tutorial/S13_Tutorial.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "game/play/tutorial/TutorialOp.h"
#include "game/play/tutorial/TutorialScreenEffects.h"
#include "game/play/tutorial/TutorialTexts.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S3_MainMenu.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/game/play/tutorial/onhost/TutorialHostTest.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/RecordingGameMusic.h"

namespace {

using NoNo::TTutorialKind;
using L = NoNo::TTutorialText;

// Where a finished tutorial leads, recorded instead of built.
class TNextScreen : public TAbstractState
{
public:
    explicit TNextScreen(std::string name) : name(std::move(name)) {}
    std::string name;
};

// A wrong move and the explanation it gets. The move is made on the task line: on its first open gem
// or cursed field (after uncovering its gems with gemsFirst), or on its first solved gem or trap.
enum class TMove
{
    SmashGem,
    UncoverTrap,
    ClickSolvedGem,
    ClickSolvedTrap,
};
enum class TPointsAt
{
    Nothing,
    HandButton,
    HammerButton,
};
struct TMistakeCase
{
    TTutorialKind kind;
    int32_t step;
    TMove move;
    std::vector<L> text;
    TPointsAt pointsAt = TPointsAt::Nothing;
    bool gemsFirst = false;
};

// Every explanation a player can get on the way through the tutorials.
const std::vector<TMistakeCase>& MistakeCases()
{
    constexpr TTutorialKind T = TTutorialKind::TwoPart;
    constexpr TTutorialKind F = TTutorialKind::Full;
    using M = TMove;
    static const std::vector<TMistakeCase> cases{
        {T, 6, M::UncoverTrap, {L::TRAP, L::XC4}},
        {T, 8, M::UncoverTrap, {L::DONE, L::HAMMER}, TPointsAt::HammerButton},
        {T, 9, M::UncoverTrap, {L::DONE, L::HAMMER}, TPointsAt::HammerButton},
        {T, 10, M::SmashGem, {L::GEM, L::HAND}, TPointsAt::HandButton},
        {T, 10, M::UncoverTrap, {L::TRAPH, L::XR2}},
        {T, 17, M::SmashGem, {L::GEM, L::X22}},
        {T, 17, M::UncoverTrap, {L::TRAPH, L::X22}},
        {T, 19, M::SmashGem, {L::GEM, L::XC2}},
        {T, 19, M::UncoverTrap, {L::TRAPH, L::XC2R}},
        {T, 19, M::ClickSolvedGem, {L::SOLVEDGEM}},
        {T, 20, M::SmashGem, {L::GEM, L::X12}},
        {T, 20, M::UncoverTrap, {L::TRAPH, L::X12}},
        {T, 20, M::ClickSolvedTrap, {L::SOLVEDTRAP}},
        {T, 21, M::SmashGem, {L::GEM, L::X111}},
        {T, 21, M::UncoverTrap, {L::TRAPH, L::X111}},
        {T, 22, M::SmashGem, {L::GEM, L::X31}},
        {T, 22, M::UncoverTrap, {L::TRAPH, L::X31}},
        {F, 6, M::UncoverTrap, {L::TRAP, L::XC4}},
        {F, 8, M::UncoverTrap, {L::DONE, L::HAMMER}, TPointsAt::HammerButton},
        {F, 9, M::SmashGem, {L::GEM, L::HAND}, TPointsAt::HandButton},
        {F, 9, M::UncoverTrap, {L::TRAP, L::XR2}},
        {F, 15, M::SmashGem, {L::GEM, L::X22}},
        {F, 15, M::UncoverTrap, {L::TRAP, L::X22}},
        {F, 17, M::SmashGem, {L::GEM, L::XC2}},
        {F, 17, M::UncoverTrap, {L::TRAP, L::XC2R}},
        {F, 18, M::SmashGem, {L::GEM, L::X12}},
        {F, 18, M::UncoverTrap, {L::TRAP, L::X12}},
        {F, 19, M::SmashGem, {L::GEM, L::X111}},
        {F, 19, M::UncoverTrap, {L::TRAP, L::X111}},
        {F, 20, M::SmashGem, {L::GEM, L::X31}},
        {F, 20, M::UncoverTrap, {L::TRAP, L::X31}},
        {F, 21, M::SmashGem, {L::GEM, L::X12S}},
        {F, 21, M::UncoverTrap, {L::TRAP, L::X12S}},
        {F, 22, M::SmashGem, {L::GEM, L::XLEFT1}},
        {F, 22, M::UncoverTrap, {L::TRAP, L::XONE}},
        {F, 22, M::UncoverTrap, {L::TRAP, L::XLEFT2}, TPointsAt::Nothing, true},
    };
    return cases;
}

// The text as written, without the line breaks the text box put in to wrap it.
std::string Unwrapped(std::string text)
{
    for (std::size_t at = text.find(" \n"); at != std::string::npos; at = text.find(" \n", at + 1))
        text.erase(at + 1, 1);
    return text;
}

std::string Joined(const std::vector<L>& labels)
{
    std::string text;
    for (const L label : labels)
        text += NoNo::TTutorialTexts::Get(label);
    return text;
}

// One way through a tutorial and where it ends.
struct TWalk
{
    const char* name;
    TTutorialKind kind;
    int32_t levelsSolved;
    bool withMistakes;
    std::vector<int32_t> steps;
    const char* logTag;
    std::string nextScreen;
};

std::ostream& operator<<(std::ostream& out, const TWalk& walk)
{
    return out << walk.name;
}

const TWalk kWalks[] = {
    {"FullWithoutAMistake",
     TTutorialKind::Full,
     0,
     false,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 23},
     "TU:\t",
     "temples 1"},
    {"FullWithEveryMistake",
     TTutorialKind::Full,
     0,
     true,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
     "TU:\t",
     "temples 1"},
    {"FirstPartWithoutAMistake",
     TTutorialKind::TwoPart,
     0,
     false,
     {1, 4, 5, 6, 8, 9, 10},
     "TU1:\t",
     "pages s160_comic_c"},
    {"FirstPartWithEveryMistake",
     TTutorialKind::TwoPart,
     0,
     true,
     {1, 4, 5, 6, 8, 9, 10},
     "TU1:\t",
     "pages s160_comic_c"},
    {"SecondPartWithoutAMistake",
     TTutorialKind::TwoPart,
     3,
     false,
     {12, 14, 15, 16, 17, 19, 20, 21, 22},
     "TU2:\t",
     "pages s160_comic_d"},
    {"SecondPartWithEveryMistake",
     TTutorialKind::TwoPart,
     3,
     true,
     {12, 14, 15, 16, 17, 19, 20, 21, 22},
     "TU2:\t",
     "pages s160_comic_d"},
};

class TutorialOnScreenTest : public tutorscreentest::TTutorialHostTest
{
protected:
    TutorialOnScreenTest() : TTutorialHostTest("tutorscreen-home", "Software\\velmoor\\tutorscreentest") {}

    void SetUp() override
    {
        TTutorialHostTest::SetUp();
        Profile().rightMouseButtonOption = 1;
        Profile().playTime = 123456;
        NoNo::FlowScreenMakers().templeSelection = [](uint32_t mode) {
            return std::make_shared<TNextScreen>("temples " + std::to_string(mode));
        };
        NoNo::FlowScreenMakers().pages = [](const std::string& page) {
            return std::make_shared<TNextScreen>("pages " + page);
        };
    }

    void TearDown() override
    {
        TTutorialHostTest::TearDown();
        NoNo::FlowScreenMakers() = {};
    }

    NoNo::TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // The tutorial's music goes to the sound player, or to the music given.
    NoNo::S13_Tutorial_2_Interactive& Start(TTutorialKind kind, NoNo::IGameMusicOutput* music = nullptr)
    {
        if (kind == TTutorialKind::Full)
            main = std::make_shared<NoNo::S13_Tutorial>();
        else
            main = std::make_shared<NoNo::S14_RealTutorial>(0);
        if (music != nullptr)
            Tutorial().SetMusic(*music);
        Manager().Start(main);
        ApplySwitch();
        // Counted from when the board has come in.
        for (int32_t frames = 0; frames < 500 && NoNo::TBoardView(Tutorial().GetBoard()).IsPlaying(); ++frames)
            host->RunFramesFor(10, false);
        host->RunFramesFor(2500, false);
        return Tutorial();
    }
    NoNo::S13_Tutorial_2_Interactive& Tutorial()
    {
        return dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*main->GetPlaySubState());
    }
    NoNo::TTutorialStepMachine& Machine() { return Tutorial().GetMachine(); }
    GFX::TBlitter* Find(const std::string& tag) { return Tutorial().GetScreen()->FindByTag(tag); }

    // A left click at the point, as the main loop hands it over.
    void ClickAt(const GFX::TMyPoint& point)
    {
        PressAndRelease(point);
        host->RunFramesFor(120, false);
        UntilShown();
    }
    // The click alone, in the frame it comes in.
    void PressAndRelease(const GFX::TMyPoint& point)
    {
        for (SDL_Event& event : testsupport::LeftClickEvents(point.x, point.y)) {
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            host->ProcessEvents();
        }
    }
    // What the click began on the screen (a page's text, a line greying out, the menu fading) runs on
    // the frames; a player reads it, and looks a moment at what it ends with, before the next click.
    void UntilShown()
    {
        if (!Tutorial().IsShowing())
            return;
        // A board that sweeps away before the next one comes in shows for about four seconds.
        for (int32_t frames = 0; frames < 500 && Tutorial().IsShowing(); ++frames)
            host->RunFramesFor(20, false);
        ASSERT_FALSE(Tutorial().IsShowing());
        host->RunFramesFor(120, false);
    }
    static GFX::TMyPoint Centre(GFX::TBlitter& blitter)
    {
        blitter.AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyRect rect = blitter.GetCurrentRect();
        return {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }
    // The button once its fade-in is over.
    void ClickButton(GFX::TBlitter* button)
    {
        ASSERT_NE(button, nullptr);
        host->RunFramesFor(400, false);
        ASSERT_TRUE(button->IsVisible()) << button->GetTag();
        ClickAt(Centre(*button));
    }
    void ChooseTool(int32_t tool)
    {
        if (Tutorial().GetBoard().GetCurrentTool() == tool)
            return;
        GFX::TBlitter* tools = Find("tools");
        ASSERT_TRUE(tools != nullptr && tools->IsVisible()) << "the tools are put away at step " << Machine().GetStep();
        ClickButton(Find(tool == NoNo::kToolHammer ? "hammer" : "hand"));
        ASSERT_EQ(Tutorial().GetBoard().GetCurrentTool(), tool);
    }
    void PlayField(NoNo::TBoardField& field, int32_t tool)
    {
        ChooseTool(tool);
        ClickAt(LayoutOf(Tutorial().GetBoard()).GetFieldCentre(field.GetColumnIndex(), field.GetRowIndex()));
    }
    std::shared_ptr<NoNo::TBoardRow> TaskLine() { return Machine().ResolveLine(Machine().GetTaskLine()); }
    NoNo::TBoardField* FirstOnTaskLine(bool marked, bool gem)
    {
        for (const auto& field : TaskLine()->GetFields())
            if ((field->GetMark() != NoNo::TFieldMark::Covered) == marked && field->IsGem() == gem)
                return field.get();
        return nullptr;
    }

    // The task of the page done the right way.
    void SolveTask()
    {
        const int32_t step = Machine().GetStep();
        if (Machine().GetTaskKind() == NoNo::ttTakeHammer) {
            ClickButton(Find("hammer"));
            host->RunFramesFor(700, false);
            return;
        }
        const bool gems = Machine().GetTaskKind() != NoNo::ttSmashTraps;
        const bool traps = Machine().GetTaskKind() != NoNo::ttUncoverGems;
        for (int32_t moves = 0; moves < 12 && Machine().GetStep() == step && !Machine().IsFinished(); ++moves) {
            NoNo::TBoardField* gem = gems ? FirstOnTaskLine(false, true) : nullptr;
            NoNo::TBoardField* trap = traps ? FirstOnTaskLine(false, false) : nullptr;
            if (gem == nullptr && trap == nullptr)
                break;
            if (gem != nullptr)
                PlayField(*gem, NoNo::kToolHand);
            else
                PlayField(*trap, NoNo::kToolHammer);
        }
        host->RunFramesFor(700, false);
    }

    // The wrong move, its explanation next to the field, and the note closed by its OK.
    void MakeMistake(const TMistakeCase& mistake)
    {
        SCOPED_TRACE("step " + std::to_string(mistake.step) + ": " + Joined(mistake.text));
        if (mistake.gemsFirst)
            while (NoNo::TBoardField* gem = FirstOnTaskLine(false, true))
                PlayField(*gem, NoNo::kToolHand);
        const bool solved = mistake.move == TMove::ClickSolvedGem || mistake.move == TMove::ClickSolvedTrap;
        const bool gem = mistake.move == TMove::SmashGem || mistake.move == TMove::ClickSolvedGem;
        NoNo::TBoardField* field = FirstOnTaskLine(solved, gem);
        ASSERT_NE(field, nullptr);
        const NoNo::TFieldMark markBefore = field->GetMark();
        PlayField(*field, mistake.move == TMove::SmashGem      ? NoNo::kToolHammer
                          : mistake.move == TMove::UncoverTrap ? NoNo::kToolHand
                                                               : Tutorial().GetBoard().GetCurrentTool());
        host->RunFramesFor(500, false);
        EXPECT_EQ(Machine().GetStep(), mistake.step);
        EXPECT_EQ(field->GetMark(), markBefore) << "the move is taken back";
        EXPECT_EQ(Machine().IsMistakeMade(), !solved || mistakesBefore);
        mistakesBefore = Machine().IsMistakeMade();

        GFX::TBlitter* note = Tutorial().GetMistakeHint();
        ASSERT_NE(note, nullptr);
        auto* text = dynamic_cast<GFX::TFontBlitter*>(static_cast<GFX::TCompositeBlitter*>(note)->FindByTag("hint"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Unwrapped(text->GetText()), Joined(mistake.text));
        ExpectNoteReadable(*static_cast<GFX::TCompositeBlitter*>(note), *field);
        if (mistake.pointsAt != TPointsAt::Nothing) {
            GFX::TBlitter* ring = Find("toolhighlight");
            ASSERT_NE(ring, nullptr) << "the tool button is pointed out";
            GFX::TBlitter* button = Find(mistake.pointsAt == TPointsAt::HandButton ? "hand" : "hammer");
            EXPECT_TRUE(menutest::Contains(ring->GetCurrentRect(), button->GetCurrentRect()) ||
                        menutest::Contains(button->GetCurrentRect(), GFX::TMyRect(Centre(*ring), 1, 1)));
            EXPECT_FALSE(RectsMeet(note->GetCurrentRect(), button->GetCurrentRect()))
                << "the note leaves the button it speaks of in sight";
        }
        if (!shotTaken) {
            menutest::SaveScreenshot(*host->GetScreenSurface(),
                                     std::string("s13_tutorial_note-") + shotName + "-" +
                                         std::to_string(host->GetScreenSurface()->GetWidth()));
            shotTaken = true;
        }
        const bool locked = Tutorial().GetPlay().IsGameOver();
        ClickButton(static_cast<GFX::TCompositeBlitter*>(note)->FindByTag("hintclose"));
        EXPECT_EQ(Tutorial().GetMistakeHint(), nullptr);
        EXPECT_TRUE(Tutorial().GetMistakeText().empty());
        EXPECT_FALSE(Tutorial().GetPlay().IsGameOver() && !locked);
        EXPECT_EQ(Machine().GetStep(), mistake.step) << "the OK of the note moves nothing on";
    }

    // The outlines the pages show on their layer.
    int32_t OutlineCount()
    {
        GFX::TCompositeBlitter* layer = NoNo::TTutorialScreenEffects::FindLayer(Tutorial().GetScreen());
        int32_t count = 0;
        for (std::size_t index = 0; layer != nullptr && index < layer->GetChildCount(); ++index)
            count += layer->GetChild(index)->IsObsolete() ? 0 : 1;
        return count;
    }

    static bool RectsMeet(const GFX::TMyRect& a, const GFX::TMyRect& b)
    {
        return a.origin.x < b.origin.x + b.width && b.origin.x < a.origin.x + a.width &&
               a.origin.y < b.origin.y + b.height && b.origin.y < a.origin.y + a.height;
    }

    // The note lies on the screen, its text inside its panel and above its OK, and the field it
    // speaks of stays in sight.
    void ExpectNoteReadable(GFX::TCompositeBlitter& note, NoNo::TBoardField& field)
    {
        host->RunFramesFor(400, false);
        GFX::TBlitter* panel = note.FindByTag("hintpanel");
        GFX::TBlitter* text = note.FindByTag("hint");
        GFX::TBlitter* ok = note.FindByTag("hintclose");
        ASSERT_TRUE(panel != nullptr && text != nullptr && ok != nullptr);
        for (GFX::TBlitter* part : {panel, text, ok})
            part->AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyRect screen(0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight());
        const GFX::TMyRect panelRect = panel->GetCurrentRect();
        const GFX::TMyRect textRect = text->GetCurrentRect();
        const GFX::TMyRect okRect = ok->GetCurrentRect();
        EXPECT_TRUE(menutest::Contains(screen, panelRect));
        EXPECT_TRUE(menutest::Contains(panelRect, textRect)) << "the text fits its note";
        EXPECT_LE(textRect.origin.y + textRect.height, okRect.origin.y) << "the text ends above the OK";
        const GFX::TMyRect fieldRect = Sprite(field).GetRect();
        EXPECT_FALSE(menutest::Contains(panelRect, GFX::TMyRect(fieldRect.origin.x + fieldRect.width / 2,
                                                                fieldRect.origin.y + fieldRect.height / 2, 1, 1)))
            << "the field stays in sight: note at " << panelRect.origin.x << "," << panelRect.origin.y << " "
            << panelRect.width << "x" << panelRect.height << ", field at " << fieldRect.origin.x << ","
            << fieldRect.origin.y;
    }

    // Plays the whole tutorial, making the listed mistakes on the way; the steps it passed.
    std::vector<int32_t> Walk(bool withMistakes)
    {
        std::vector<int32_t> steps;
        for (int32_t pages = 0; pages < 40 && !Machine().IsFinished(); ++pages) {
            UntilShown();
            const int32_t step = Machine().GetStep();
            steps.push_back(step);
            SCOPED_TRACE("step " + std::to_string(step));
            if (onPage)
                onPage();
            if (Machine().IsLocked()) {
                // A page to read: its next button takes the player on.
                EXPECT_EQ(Tutorial().GetPlay().IsGameOver(), true);
                ClickButton(Find("next"));
            } else {
                // A task: the task line is outlined, the board takes moves.
                EXPECT_GT(OutlineCount(), 0) << "the task line is outlined";
                if (withMistakes)
                    for (const TMistakeCase& mistake : MistakeCases())
                        if (mistake.kind == Machine().GetKind() && mistake.step == step)
                            MakeMistake(mistake);
                SolveTask();
            }
            if (Machine().GetStep() == step && !Machine().IsFinished()) {
                ADD_FAILURE() << "the tutorial stays at step " << step;
                break;
            }
        }
        return steps;
    }

    // Looks at every page as the walk comes to it.
    std::function<void()> onPage;
    bool mistakesBefore = false;
    bool shotTaken = false;
    std::string shotName;
};

class TutorialWalkOnScreenTest : public TutorialOnScreenTest, public ::testing::WithParamInterface<TWalk>
{
};

TEST_P(TutorialWalkOnScreenTest, ThePagesFollowTheClicksAndTheFinishIsRecorded)
{
    const TWalk& walk = GetParam();
    Profile().levelsSolved = walk.levelsSolved;
    Profile().currentLevel = walk.levelsSolved;
    shotName = walk.name;
    Start(walk.kind);
    EXPECT_EQ(Profile().rightMouseButtonOption, 0) << "the tool switch of the right button is off";

    EXPECT_EQ(Walk(walk.withMistakes), walk.steps);
    ASSERT_TRUE(Machine().IsFinished());
    EXPECT_EQ(Machine().IsMistakeMade(), walk.withMistakes);
    const bool second = walk.levelsSolved >= 3;
    EXPECT_EQ(Profile().firstTutorialDone != 0, !second);
    EXPECT_EQ(Profile().secondTutorialPartDone != 0, second);
    EXPECT_EQ(Profile().suspendedLevel, -1);
    EXPECT_EQ(Profile().rightMouseButtonOption, 1) << "the player's own option is back";
    ASSERT_EQ(control.logLines.size(), 1u);
    EXPECT_EQ(control.logLines[0], std::string(walk.logTag) + "123456");
    ASSERT_TRUE(Manager().HasPendingSwitch());
    auto next = std::dynamic_pointer_cast<TNextScreen>(Manager().TakePendingState());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, walk.nextScreen);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TutorialWalkOnScreenTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<TWalk>& info) { return std::string(info.param.name); });

// A player who clicks "next" at every frame, from the moment the screen comes in and through every
// page's arrival, turns the pages that have a next button and no other: each task waits until the
// player has done it, so the pages come in the order of a plain walk.
struct TNextEveryFrame
{
    const char* name;
    TTutorialKind kind;
    int32_t levelsSolved;
    // The pages of a plain walk, and those among them that set a task.
    std::vector<int32_t> steps;
    std::vector<int32_t> tasks;
};

const TNextEveryFrame kNextEveryFrame[] = {
    {"Full",
     TTutorialKind::Full,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 23},
     {5, 6, 8, 9, 15, 17, 18, 20}},
    {"FirstPart", TTutorialKind::TwoPart, 0, {1, 4, 5, 6, 8, 9, 10}, {5, 6, 8, 9, 10}},
    {"SecondPart", TTutorialKind::TwoPart, 3, {12, 14, 15, 16, 17, 19, 20, 21, 22}, {17, 19, 20, 21, 22}},
};

std::ostream& operator<<(std::ostream& out, const TNextEveryFrame& walk)
{
    return out << walk.name;
}

class TutorialNextEveryFrameOnScreenTest : public TutorialOnScreenTest,
                                           public ::testing::WithParamInterface<TNextEveryFrame>
{
};

TEST_P(TutorialNextEveryFrameOnScreenTest, NextClickedAtEveryFrameSkipsNoTask)
{
    const TNextEveryFrame& walk = GetParam();
    Profile().levelsSolved = walk.levelsSolved;
    Profile().currentLevel = walk.levelsSolved;
    if (walk.kind == TTutorialKind::Full)
        main = std::make_shared<NoNo::S13_Tutorial>();
    else
        main = std::make_shared<NoNo::S14_RealTutorial>(0);
    Manager().Start(main);
    ApplySwitch();
    std::vector<int32_t> steps;
    std::vector<int32_t> tasksDone;
    for (int32_t frames = 0; frames < 30000 && !Machine().IsFinished(); ++frames) {
        const int32_t step = Machine().GetStep();
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
        if (!Machine().IsLocked() && !Tutorial().IsShowing() && !Tutorial().GetPlay().IsGameOver()) {
            SCOPED_TRACE("step " + std::to_string(step));
            SolveTask();
            ASSERT_NE(Machine().GetStep(), step) << "the task done leads on";
            tasksDone.push_back(step);
            continue;
        }
        if (GFX::TBlitter* next = Find("next"))
            PressAndRelease(Centre(*next));
        host->RunFramesFor(10, false);
    }
    ASSERT_TRUE(Machine().IsFinished());
    EXPECT_EQ(steps, walk.steps);
    EXPECT_EQ(tasksDone, walk.tasks);
}

INSTANTIATE_TEST_SUITE_P(EveryTutorial, TutorialNextEveryFrameOnScreenTest, ::testing::ValuesIn(kNextEveryFrame),
                         [](const ::testing::TestParamInfo<TNextEveryFrame>& info) {
                             return std::string(info.param.name);
                         });

// A player reads the game's language on every page: after a correct move on each task, the line that
// tells what is left to do is the language catalog's, and nothing on the page is missing from it.
struct TActionLanguage
{
    const char* language;
    const char* actionLine;
    const char* otherActionLine;
};

const TActionLanguage kActionLanguages[] = {{"en", "You still have to", "Du musst noch"},
                                            {"de", "Du musst noch", "You still have to"}};

std::ostream& operator<<(std::ostream& out, const TActionLanguage& language)
{
    return out << language.language;
}

class TutorialActionLineOnScreenTest
    : public TutorialOnScreenTest,
      public ::testing::WithParamInterface<std::tuple<TActionLanguage, TNextEveryFrame>>
{
};

TEST_P(TutorialActionLineOnScreenTest, TheActionLineOfEveryTaskIsInTheGamesLanguage)
{
    const TActionLanguage& language = std::get<0>(GetParam());
    const TNextEveryFrame& walk = std::get<1>(GetParam());
    const playtest::TCatalogTranslator catalog(language.language);
    Profile().levelsSolved = walk.levelsSolved;
    Profile().currentLevel = walk.levelsSolved;
    Start(walk.kind);
    auto* manual = dynamic_cast<GFX::TFontBlitter*>(Find("manual"));
    ASSERT_NE(manual, nullptr);
    std::vector<int32_t> checked;
    for (int32_t pages = 0; pages < 40 && !Machine().IsFinished(); ++pages) {
        UntilShown();
        const int32_t step = Machine().GetStep();
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(manual->GetText().find("[missing]"), std::string::npos) << manual->GetText();
        if (Machine().IsLocked()) {
            ClickButton(Find("next"));
            continue;
        }
        const int32_t kind = Machine().GetTaskKind();
        NoNo::TBoardField* gem = kind != NoNo::ttSmashTraps ? FirstOnTaskLine(false, true) : nullptr;
        NoNo::TBoardField* trap = kind != NoNo::ttUncoverGems ? FirstOnTaskLine(false, false) : nullptr;
        if (kind != NoNo::ttTakeHammer && (gem != nullptr || trap != nullptr)) {
            if (gem != nullptr)
                PlayField(*gem, NoNo::kToolHand);
            else
                PlayField(*trap, NoNo::kToolHammer);
            if (Machine().GetStep() == step) {
                const std::string text = Unwrapped(manual->GetText());
                EXPECT_EQ(text.find("[missing]"), std::string::npos) << text;
                EXPECT_NE(text.find(language.actionLine), std::string::npos) << text;
                EXPECT_EQ(text.find(language.otherActionLine), std::string::npos) << text;
                if (checked.empty())
                    menutest::SaveScreenshot(*host->GetScreenSurface(),
                                             std::string("s13_tutorial_actionline-") + language.language + "-" +
                                                 walk.name + "-" +
                                                 std::to_string(host->GetScreenSurface()->GetWidth()));
                checked.push_back(step);
            }
        }
        SolveTask();
    }
    ASSERT_TRUE(Machine().IsFinished());
    EXPECT_FALSE(checked.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryTutorial, TutorialActionLineOnScreenTest,
                         ::testing::Combine(::testing::ValuesIn(kActionLanguages),
                                            ::testing::ValuesIn(kNextEveryFrame)),
                         [](const ::testing::TestParamInfo<std::tuple<TActionLanguage, TNextEveryFrame>>& info) {
                             return std::string(std::get<0>(info.param).language) + std::get<1>(info.param).name;
                         });

// The board sweeps in on the frames first; the first page begins only once it has landed, as the
// pages never run beside a board still coming or going.
TEST_F(TutorialOnScreenTest, TheFirstPageBeginsOnceTheBoardHasComeIn)
{
    main = std::make_shared<NoNo::S13_Tutorial>();
    Manager().Start(main);
    ApplySwitch();
    auto* step = dynamic_cast<GFX::TFontBlitter*>(Find("step"));
    ASSERT_NE(step, nullptr);
    const std::string unlabelled = step->GetText();
    NoNo::TBoard& board = Tutorial().GetBoard();
    int32_t framesPlaying = 0;
    for (int32_t frames = 0; frames < 300 && NoNo::TBoardView(board).IsPlaying(); ++frames) {
        ++framesPlaying;
        EXPECT_FALSE(Machine().IsStepRunning()) << "frame " << frames;
        EXPECT_EQ(step->GetText(), unlabelled) << "frame " << frames;
        EXPECT_TRUE(Tutorial().IsShowing()) << "a click meanwhile waits for the page";
        host->RunFramesFor(20, false);
    }
    UntilShown();
    EXPECT_EQ(step->GetText(), "step: 0");
    EXPECT_EQ(Machine().GetStep(), 0);
    EXPECT_GT(framesPlaying, 0) << "the board came in on the frames";
}

// Left while its board still comes in, the tutorial shows nothing more: its pages do not begin on a
// screen that is gone, even while something still holds the state.
TEST_F(TutorialOnScreenTest, ATutorialLeftWhileItsBoardComesInShowsNothingMore)
{
    main = std::make_shared<NoNo::S13_Tutorial>();
    Manager().Start(main);
    ApplySwitch();
    const std::shared_ptr<TAbstractState> kept = main->GetPlaySubState();
    ASSERT_TRUE(Tutorial().IsShowing());
    Manager().ChangeState(std::make_shared<TNextScreen>("elsewhere"));
    ApplySwitch();
    auto& left = dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*kept);
    EXPECT_FALSE(left.IsShowing());
    host->RunFramesFor(3000, false);
    EXPECT_FALSE(left.IsShowing());
    EXPECT_FALSE(left.GetMachine().IsStepRunning()) << "its first page never began";
}

// A page's new board sweeps the old one away with the page's closing, then comes in with the page's entry
// animation playing on its fields; the tutorial's first board comes in with the tutorial's own entry.
TEST_F(TutorialOnScreenTest, ANewBoardComesInWithTheEntryAnimationItsPageNames)
{
    NoNo::S13_Tutorial_2_Interactive& tutorial = Start(TTutorialKind::TwoPart);
    NoNo::TBoard& board = tutorial.GetBoard();
    EXPECT_EQ(board.GetLastChangeAnimation(), 0) << "the first board";
    struct Case
    {
        int32_t closing;
        int32_t entry;
        const char* file;
    };
    const Case cases[] = {
        {13, 3, "tutorial2.lv"}, {11, 1, "tutorial3.lv"}, {12, 2, "tutorial4.lv"}, {10, 5, "tutorial1.lv"}};
    for (const Case& c : cases) {
        NoNo::TTutorialOp newBoard;
        newBoard.kind = NoNo::TTutorialOp::NewBoard;
        newBoard.value = c.closing;
        newBoard.depth = c.entry;
        newBoard.tag = c.file;
        tutorial.Perform(newBoard);
        // The old board sweeps away first; the new one comes in once it has.
        int32_t frames = 0;
        for (; frames < 500 && board.GetLastChangeAnimation() != c.entry; ++frames)
            host->RunFramesFor(10, false);
        ASSERT_EQ(board.GetLastChangeAnimation(), c.entry) << c.file;
        EXPECT_GT(frames, 0) << "the closing " << c.closing << " played first";
        EXPECT_TRUE(NoNo::TBoardView(board).HasRunningFieldAnimations()) << "the entry plays on the fields";
        host->RunFramesFor(250, false);
        menutest::SaveScreenshot(*host->GetScreenSurface(), "s13_tutorial_newboard-entry" + std::to_string(c.entry) +
                                                                "-" +
                                                                std::to_string(host->GetScreenSurface()->GetWidth()));
        UntilShown();
        EXPECT_FALSE(NoNo::TBoardView(board).IsPlaying()) << c.file;
    }
}

// A page's text comes in over the frames, the host's loop running on meanwhile; a click in that time
// is answered once the page stands, as if it came then: a second "next" puts up the page after it.
TEST_F(TutorialOnScreenTest, ANextClickedWhileThePageComesInTurnsThePageOnceItStands)
{
    Start(TTutorialKind::Full);
    const std::string firstPage = Machine().GetText();
    host->RunFramesFor(400, false);
    PressAndRelease(Centre(*Find("next")));
    ASSERT_EQ(Machine().GetStep(), 1);
    ASSERT_TRUE(Tutorial().IsShowing()) << "the old page fades, the new one comes";
    auto* manual = dynamic_cast<GFX::TFontBlitter*>(Find("manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(Unwrapped(manual->GetText()), firstPage);

    // No frame between the clicks: the page is still coming in.
    PressAndRelease(Centre(*Find("next")));
    EXPECT_EQ(Machine().GetStep(), 1) << "held while the page comes in";
    EXPECT_TRUE(Machine().IsStepRunning());

    UntilShown();
    EXPECT_EQ(Machine().GetStep(), 2);
    EXPECT_FALSE(Machine().IsStepRunning());
    EXPECT_EQ(Unwrapped(manual->GetText()), Machine().GetText());
    EXPECT_EQ(Unwrapped(manual->GetText()), Joined({L::G2, L::K}));
    EXPECT_GT(OutlineCount(), 0) << "the page after it stands whole";
}

// A move made while the page's text still comes in (the board already open for the task) counts once
// the page stands, on the page's own text: its action line tells what is left to do.
TEST_F(TutorialOnScreenTest, AMoveMadeWhileThePageComesInCountsOnThePageItCameFor)
{
    Start(TTutorialKind::TwoPart);
    ClickButton(Find("next"));
    host->RunFramesFor(400, false);
    PressAndRelease(Centre(*Find("next")));
    ASSERT_EQ(Machine().GetStep(), 5);
    // The old task line greys out, the new one lights up; then the board opens and the text sweeps in.
    for (int32_t frames = 0; frames < 100 && Tutorial().GetPlay().IsGameOver(); ++frames)
        host->RunFramesFor(10, false);
    ASSERT_FALSE(Tutorial().GetPlay().IsGameOver());
    ASSERT_TRUE(Tutorial().IsShowing());
    NoNo::TBoardField* gem = FirstOnTaskLine(false, true);
    ASSERT_NE(gem, nullptr);
    PressAndRelease(LayoutOf(Tutorial().GetBoard()).GetFieldCentre(gem->GetColumnIndex(), gem->GetRowIndex()));
    EXPECT_EQ(gem->GetMark(), NoNo::TFieldMark::Covered) << "held while the page comes in";

    UntilShown();
    EXPECT_EQ(gem->GetMark(), NoNo::TFieldMark::Gem);
    EXPECT_EQ(Machine().GetStep(), 5);
    EXPECT_FALSE(Machine().IsMistakeMade());
    auto* manual = dynamic_cast<GFX::TFontBlitter*>(Find("manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(Unwrapped(manual->GetText()), Machine().GetText());
    const std::string page = Joined({L::E5});
    EXPECT_NE(Unwrapped(Machine().GetText()), page) << "the action line tells the move";
    EXPECT_EQ(Unwrapped(Machine().GetText()).substr(0, 20), page.substr(0, 20));
}

// The menu over the board: it stops the tutorial (no next, no moves) until it is resumed; the player's
// right-button option is theirs again whether the menu restarts the tutorial or leaves it.
TEST_F(TutorialOnScreenTest, TheMenuButtonStandsPressedWhileItsMenuIsOpen)
{
    Start(TTutorialKind::TwoPart);
    auto* button = dynamic_cast<GFX::TTextAndIconButtonBlitter*>(Find("menu"));
    ASSERT_NE(button, nullptr);
    ClickButton(button);
    ASSERT_TRUE(Tutorial().IsMenuOpen());
    // Its hover look, which takes no click: a second menu cannot open over the first.
    EXPECT_EQ(button->GetIconButton().GetButtonState(), GFX::ButtonState::Disabled);
    ClickButton(
        static_cast<GFX::TCompositeBlitter*>(Find(NoNo::S13_Tutorial_2_Interactive::kMenuTag))->FindByTag("mr_resume"));
    host->RunFramesFor(300, false);
    EXPECT_FALSE(Tutorial().IsMenuOpen());
    EXPECT_EQ(button->GetIconButton().GetButtonState(), GFX::ButtonState::Normal);
}

TEST_F(TutorialOnScreenTest, TheTutorialMenuResumesRestartsAndLeaves)
{
    Start(TTutorialKind::TwoPart);
    ClickButton(Find("next"));
    ClickButton(Find("next"));
    ASSERT_EQ(Machine().GetStep(), 5);
    ASSERT_FALSE(Tutorial().GetPlay().IsGameOver());

    ClickButton(Find("menu"));
    ASSERT_TRUE(Tutorial().IsMenuOpen());
    GFX::TBlitter* menu = Find(NoNo::S13_Tutorial_2_Interactive::kMenuTag);
    ASSERT_NE(menu, nullptr);
    host->RunFramesFor(500, false);
    menutest::SaveScreenshot(*host->GetScreenSurface(),
                             "s76_tutorialmenu-" + std::to_string(host->GetScreenSurface()->GetWidth()));
    EXPECT_TRUE(Tutorial().GetPlay().IsGameOver()) << "no moves under the menu";
    // The sliders stand at the stored volumes and set them.
    auto* sfx = dynamic_cast<GFX::TSliderBlitter*>(static_cast<GFX::TCompositeBlitter*>(menu)->FindByTag("sfx"));
    ASSERT_NE(sfx, nullptr);
    TSoundPlayer* sound = TSoundPlayer::GetSingleton();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sfx->GetValue(), sound->GetSfxVolume() * 10);
    sfx->SetValue(420, true);
    EXPECT_EQ(sound->GetSfxVolume(), 42);

    ClickButton(static_cast<GFX::TCompositeBlitter*>(menu)->FindByTag("mr_resume"));
    host->RunFramesFor(300, false);
    EXPECT_FALSE(Tutorial().IsMenuOpen());
    EXPECT_EQ(Find(NoNo::S13_Tutorial_2_Interactive::kMenuTag), nullptr);
    EXPECT_FALSE(Tutorial().GetPlay().IsGameOver()) << "the task goes on";
    EXPECT_EQ(Machine().GetStep(), 5);

    // Restarted: a new two-part tutorial, which switches the option off for itself.
    ClickButton(Find("menu"));
    ClickButton(static_cast<GFX::TCompositeBlitter*>(Find(NoNo::S13_Tutorial_2_Interactive::kMenuTag))
                    ->FindByTag("mr_restart"));
    ASSERT_TRUE(Manager().HasPendingSwitch());
    {
        auto restarted = std::dynamic_pointer_cast<NoNo::S14_RealTutorial>(Manager().TakePendingState());
        ASSERT_NE(restarted, nullptr);
        EXPECT_EQ(Profile().rightMouseButtonOption, 0);
    }
    EXPECT_EQ(Profile().rightMouseButtonOption, 1) << "the restarted tutorial gives it back too";
    EXPECT_FALSE(Machine().IsFinished());
    EXPECT_EQ(Profile().firstTutorialDone, 0);
    EXPECT_TRUE(control.logLines.empty());
}

TEST_F(TutorialOnScreenTest, TheMenusMainMenuGivesTheOptionBackAtOnce)
{
    Start(TTutorialKind::Full);
    ClickButton(Find("menu"));
    ASSERT_TRUE(Tutorial().IsMenuOpen());
    // Nothing of the tutorial moves under its menu.
    ClickButton(Find("next"));
    EXPECT_EQ(Machine().GetStep(), 0);
    ClickButton(
        static_cast<GFX::TCompositeBlitter*>(Find(NoNo::S13_Tutorial_2_Interactive::kMenuTag))->FindByTag("mr_abort"));
    EXPECT_EQ(Profile().rightMouseButtonOption, 1);
    ASSERT_TRUE(Manager().HasPendingSwitch());
    EXPECT_NE(std::dynamic_pointer_cast<NoNo::S3_MainMenu>(Manager().TakePendingState()), nullptr);
    EXPECT_EQ(Profile().firstTutorialDone, 0);
}

// The story's tune gives way to the welcome tune as the tutorial starts (both tutorials build their
// screen alike); the level's own music choice stays out of it.
TEST_F(TutorialOnScreenTest, TheTutorialFollowsTheStoryWithTheWelcomeTune)
{
    testsupport::TRecordingGameMusic music;
    music.module = "story.mo3";
    music.state = NoNo::IGameMusicOutput::kPlaying;
    music.active = true;
    Start(TTutorialKind::TwoPart, &music);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"load welcome.mo3 4 loop", "state 2", "play", "volume"}));
    EXPECT_EQ(music.module, "welcome.mo3");
}

// The pointer arrows of the pages, at the smallest and the largest screen: every arrow that runs from
// a hint number to the fields it speaks of misses the numbers of every other line, on every page of
// both tutorials.
struct TArrowWalk
{
    const char* name;
    const char* screenSize;
    TTutorialKind kind;
    int32_t levelsSolved;
};

std::ostream& operator<<(std::ostream& out, const TArrowWalk& walk)
{
    return out << walk.name;
}

const TArrowWalk kArrowWalks[] = {
    {"Full640", "640x480", TTutorialKind::Full, 0},          {"Full1024", "1024x768", TTutorialKind::Full, 0},
    {"FirstPart640", "640x480", TTutorialKind::TwoPart, 0},  {"FirstPart1024", "1024x768", TTutorialKind::TwoPart, 0},
    {"SecondPart640", "640x480", TTutorialKind::TwoPart, 3}, {"SecondPart1024", "1024x768", TTutorialKind::TwoPart, 3},
};

// Whether the segment from a to b, drawn as wide as the margin on either side, meets the rectangle.
bool SegmentMeetsRect(const GFX::TMyFloatPoint& a, const GFX::TMyFloatPoint& b, const GFX::TMyRect& rect, float margin)
{
    const float left = float(rect.origin.x) - margin;
    const float top = float(rect.origin.y) - margin;
    const float right = float(rect.origin.x + rect.width) + margin;
    const float bottom = float(rect.origin.y + rect.height) + margin;
    // Clips the segment's parameter range to the rectangle's four sides.
    float from = 0.0f;
    float to = 1.0f;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float p[] = {-dx, dx, -dy, dy};
    const float q[] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to)
            return false;
    }
    return true;
}

class TutorialArrowsOnScreenTest : public TutorialOnScreenTest, public ::testing::WithParamInterface<TArrowWalk>
{
protected:
    struct TNumber
    {
        std::string line;
        GFX::TMyRect rect;
        GFX::TMyRect fields;
    };

    // The numbers a player sees now, each with the fields of its line.
    std::vector<TNumber> ShownNumbers()
    {
        std::vector<TNumber> numbers;
        const NoNo::TBoard& board = Tutorial().GetBoard();
        for (const bool rows : {true, false})
            for (int32_t index = 0; index < board.GetLineCount(rows); ++index) {
                const std::shared_ptr<NoNo::TBoardRow>& line = board.GetLine(index, rows);
                const std::shared_ptr<NoNo::TRowHint>& hint = line->GetHint();
                if (!hint || Sprite(*hint).GetBlitter() == nullptr || !Sprite(*hint).GetBlitter()->IsShown())
                    continue;
                GFX::TMyRect fields;
                for (const auto& field : line->GetFields())
                    fields = GFX::UniteRects(fields, Sprite(*field).GetRect());
                for (std::size_t block = 0; block < hint->GetBlockCount(); ++block) {
                    const NoNo::THintBlockBase* number = hint->GetBlock(block);
                    if (Sprite(*number).GetBlitter() == nullptr || !Sprite(*number).GetBlitter()->IsShown())
                        continue;
                    const GFX::TMyRect rect = Sprite(*number).GetRect();
                    if (rect.width > 0 && rect.height > 0)
                        numbers.push_back({(rows ? "row " : "column ") + std::to_string(index), rect, fields});
                }
            }
        return numbers;
    }

    // Every arrow of the page against every number that is not its own line's.
    void ExpectArrowsMissOtherNumbers()
    {
        host->RunFramesFor(800, false);
        GFX::TCompositeBlitter* layer = NoNo::TTutorialScreenEffects::FindLayer(Tutorial().GetScreen());
        if (layer == nullptr)
            return;
        const std::vector<TNumber> numbers = ShownNumbers();
        if (layer->GetChildCount() > 0)
            menutest::SaveScreenshot(*host->GetScreenSurface(), std::string("s13_tutorial_arrows-") + GetParam().name +
                                                                    "-step" + std::to_string(Machine().GetStep()));
        for (std::size_t index = 0; index < layer->GetChildCount(); ++index) {
            auto* highlight = dynamic_cast<GFX::TCompositeBlitter*>(layer->GetChild(index));
            if (highlight == nullptr || highlight->IsObsolete())
                continue;
            std::vector<GFX::TMyFloatPoint> arrow;
            GFX::TMyRect frame;
            float width = 0.0f;
            for (std::size_t part = 0; part < highlight->GetChildCount(); ++part) {
                auto* line = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(part));
                if (line == nullptr)
                    continue;
                if (line->GetArrowFactor() > 0.0) {
                    width = std::max(width, float(line->GetWidth()));
                    arrow.clear();
                    for (const GFX::TLineVertex& vertex : line->GetPath().GetVertices())
                        arrow.push_back({float(vertex.x), float(vertex.y)});
                } else {
                    for (const GFX::TLineVertex& vertex : line->GetPath().GetVertices())
                        frame = GFX::UniteRects(frame, GFX::TMyRect(int32_t(vertex.x), int32_t(vertex.y), 1, 1));
                }
            }
            // A whole line's outline has no arrow: it points at nothing.
            if (arrow.size() < 2u)
                continue;
            ++arrowsSeen;
            for (const TNumber& number : numbers) {
                // The numbers of the line the arrow speaks of: the line whose fields hold the frame
                // and whose number the arrow leaves from.
                const GFX::TMyRect around(number.fields.origin.x - 2, number.fields.origin.y - 2,
                                          number.fields.width + 4, number.fields.height + 4);
                if (menutest::Contains(around, frame) && OwnLine(number, arrow.front(), numbers))
                    continue;
                for (std::size_t at = 1; at < arrow.size(); ++at)
                    EXPECT_FALSE(SegmentMeetsRect(arrow[at - 1], arrow[at], number.rect, width / 2.0f))
                        << "step " << Machine().GetStep() << ": the arrow from (" << arrow.front().x << ","
                        << arrow.front().y << ") to (" << arrow.back().x << "," << arrow.back().y
                        << ") crosses the number of " << number.line << " at " << number.rect.origin.x << ","
                        << number.rect.origin.y << " " << number.rect.width << "x" << number.rect.height << " (segment "
                        << at << ": " << arrow[at - 1].x << "," << arrow[at - 1].y << " - " << arrow[at].x << ","
                        << arrow[at].y << ")";
            }
        }
    }

    // The arrow leaves from a number of this line: its start is nearer to this line's numbers than
    // to any other's.
    static bool OwnLine(const TNumber& candidate, const GFX::TMyFloatPoint& start, const std::vector<TNumber>& numbers)
    {
        const auto distance = [&start](const GFX::TMyRect& rect) {
            const float dx =
                std::max({float(rect.origin.x) - start.x, 0.0f, start.x - float(rect.origin.x + rect.width)});
            const float dy =
                std::max({float(rect.origin.y) - start.y, 0.0f, start.y - float(rect.origin.y + rect.height)});
            return dx * dx + dy * dy;
        };
        float own = std::numeric_limits<float>::max();
        float others = std::numeric_limits<float>::max();
        for (const TNumber& number : numbers)
            (number.line == candidate.line ? own : others) =
                std::min(number.line == candidate.line ? own : others, distance(number.rect));
        return own <= others;
    }

    // The outline of the task line, its strokes as wide as they are drawn, against every tile and number
    // of the other lines.
    void ExpectFrameKeepsToItsLine()
    {
        host->RunFramesFor(800, false);
        GFX::TCompositeBlitter* layer = NoNo::TTutorialScreenEffects::FindLayer(Tutorial().GetScreen());
        const std::shared_ptr<NoNo::TBoardRow> own = TaskLine();
        if (layer == nullptr || !own)
            return;
        for (std::size_t index = 0; index < layer->GetChildCount(); ++index) {
            auto* highlight = dynamic_cast<GFX::TCompositeBlitter*>(layer->GetChild(index));
            // A whole line's outline is its two strokes; a number's outline brings its arrow along.
            if (highlight == nullptr || highlight->IsObsolete() || highlight->GetTag() != NoNo::kRowHighlightTag ||
                highlight->GetChildCount() != 2)
                continue;
            ++framesSeen;
            double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9, width = 0.0;
            for (std::size_t part = 0; part < highlight->GetChildCount(); ++part) {
                auto* stroke = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(part));
                if (stroke == nullptr)
                    continue;
                width = std::max(width, stroke->GetWidth());
                for (const GFX::TLineVertex& vertex : stroke->GetPath().GetVertices()) {
                    left = std::min(left, vertex.x);
                    top = std::min(top, vertex.y);
                    right = std::max(right, vertex.x);
                    bottom = std::max(bottom, vertex.y);
                }
            }
            // Where the strokes' paint reaches, their soft edges inside.
            const auto outer = [&](double at, double by) { return int32_t(std::floor(at + by)); };
            const GFX::TMyRect frame(outer(left, -width / 2.0), outer(top, -width / 2.0),
                                     outer(right, width / 2.0) - outer(left, -width / 2.0),
                                     outer(bottom, width / 2.0) - outer(top, -width / 2.0));
            NoNo::TBoard& board = Tutorial().GetBoard();
            for (const auto& row : board.GetRowLines())
                for (const auto& field : row->GetFields()) {
                    const auto& ownFields = own->GetFields();
                    if (std::find(ownFields.begin(), ownFields.end(), field) != ownFields.end())
                        continue;
                    const GFX::TMyRect tile = Sprite(*field).GetRect();
                    EXPECT_FALSE(RectsMeet(frame, tile))
                        << "step " << Machine().GetStep() << ": the frame at " << frame.origin.x << ","
                        << frame.origin.y << " " << frame.width << "x" << frame.height << " crosses the tile of field "
                        << field->GetColumnIndex() << "," << field->GetRowIndex() << " at " << tile.origin.x << ","
                        << tile.origin.y << " " << tile.width << "x" << tile.height;
                }
            std::string ownName;
            for (const bool rows : {true, false})
                for (int32_t line = 0; line < board.GetLineCount(rows); ++line)
                    if (board.GetLine(line, rows) == own)
                        ownName = (rows ? "row " : "column ") + std::to_string(line);
            for (const TNumber& number : ShownNumbers()) {
                if (number.line == ownName)
                    continue;
                EXPECT_FALSE(RectsMeet(frame, number.rect))
                    << "step " << Machine().GetStep() << ": the frame of " << ownName << " at " << frame.origin.x << ","
                    << frame.origin.y << " " << frame.width << "x" << frame.height << " crosses the number of "
                    << number.line << " at " << number.rect.origin.x << "," << number.rect.origin.y << " "
                    << number.rect.width << "x" << number.rect.height;
            }
        }
    }

    testsupport::ScopedEnvironment screenSize{GFX::kScreenSizeVariable, GetParam().screenSize};
    int32_t arrowsSeen = 0;
    int32_t framesSeen = 0;
};

TEST_P(TutorialArrowsOnScreenTest, EveryArrowMissesTheOtherLinesNumbers)
{
    const TArrowWalk& walk = GetParam();
    Profile().levelsSolved = walk.levelsSolved;
    Profile().currentLevel = walk.levelsSolved;
    Start(walk.kind);
    ASSERT_EQ(host->GetScreenSurface()->GetWidth(), std::stoi(walk.screenSize));
    onPage = [this] { ExpectArrowsMissOtherNumbers(); };
    Walk(false);
    EXPECT_TRUE(Machine().IsFinished());
    EXPECT_GT(arrowsSeen, 0);
}

// The dashed frame round the line the page works on stays on that line: it crosses neither the tiles nor
// the numbers of the lines beside it.
TEST_P(TutorialArrowsOnScreenTest, EveryLineFrameKeepsToItsOwnLine)
{
    const TArrowWalk& walk = GetParam();
    Profile().levelsSolved = walk.levelsSolved;
    Profile().currentLevel = walk.levelsSolved;
    Start(walk.kind);
    onPage = [this] { ExpectFrameKeepsToItsLine(); };
    Walk(false);
    EXPECT_TRUE(Machine().IsFinished());
    EXPECT_GT(framesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, TutorialArrowsOnScreenTest, ::testing::ValuesIn(kArrowWalks),
                         [](const ::testing::TestParamInfo<TArrowWalk>& info) { return std::string(info.param.name); });

// The page that asks for the cursed fields to be smashed, the tools coming in with it: a player who
// strikes every one of them with the hand first gets a note for each, leaves the notes standing, and
// then finishes the page by taking the hammer and striking them (a note that lies over a field is
// closed first, as a player who wants that field does). The walks close each note before going on.
struct THandFirst
{
    const char* name;
    TTutorialKind kind;
    // The page the fields are struck with the hand on, and the page the hammer leads to.
    int32_t step;
    int32_t nextStep;
};

const THandFirst kHandFirst[] = {
    {"TakeTheHammerPage", TTutorialKind::TwoPart, 8, 10},
    {"SmashPage", TTutorialKind::TwoPart, 9, 10},
    {"FullSmashPage", TTutorialKind::Full, 8, 9},
};

std::ostream& operator<<(std::ostream& out, const THandFirst& walk)
{
    return out << walk.name;
}

class TutorialHandFirstOnScreenTest : public TutorialOnScreenTest, public ::testing::WithParamInterface<THandFirst>
{
protected:
    // The field struck as a player strikes it: a note lying over it is closed first.
    void Strike(NoNo::TBoardField& field, int32_t tool)
    {
        ChooseTool(tool);
        const GFX::TMyPoint at =
            LayoutOf(Tutorial().GetBoard()).GetFieldCentre(field.GetColumnIndex(), field.GetRowIndex());
        if (Tutorial().IsUnderNote(at.x, at.y))
            ClickButton(static_cast<GFX::TCompositeBlitter*>(Tutorial().GetMistakeHint())->FindByTag("hintclose"));
        ClickAt(at);
    }
    std::vector<NoNo::TBoardField*> OpenTraps()
    {
        std::vector<NoNo::TBoardField*> traps;
        for (const auto& field : TaskLine()->GetFields())
            if (field->GetMark() == NoNo::TFieldMark::Covered && !field->IsGem())
                traps.push_back(field.get());
        return traps;
    }
};

TEST_P(TutorialHandFirstOnScreenTest, TheCursedFieldsStruckWithTheHandFirstAreSmashedWithTheHammerAfter)
{
    const THandFirst& walk = GetParam();
    Start(walk.kind);
    for (int32_t pages = 0; pages < 20 && Machine().GetStep() != walk.step; ++pages) {
        UntilShown();
        if (Machine().IsLocked())
            ClickButton(Find("next"));
        else
            SolveTask();
    }
    UntilShown();
    ASSERT_EQ(Machine().GetStep(), walk.step);
    ASSERT_FALSE(Machine().IsLocked());

    const std::vector<NoNo::TBoardField*> traps = OpenTraps();
    ASSERT_FALSE(traps.empty());
    for (NoNo::TBoardField* trap : traps) {
        Strike(*trap, NoNo::kToolHand);
        host->RunFramesFor(500, false);
        EXPECT_EQ(trap->GetMark(), NoNo::TFieldMark::Covered) << "the move is taken back";
        ASSERT_NE(Tutorial().GetMistakeHint(), nullptr) << "a note tells why";
    }
    EXPECT_EQ(Machine().GetStep(), walk.step);

    ChooseTool(NoNo::kToolHammer);
    host->RunFramesFor(700, false);
    UntilShown();
    for (NoNo::TBoardField* trap : traps) {
        if (Machine().GetStep() == walk.nextStep)
            break;
        Strike(*trap, NoNo::kToolHammer);
        EXPECT_EQ(trap->GetMark(), NoNo::TFieldMark::Empty)
            << "the field " << trap->GetColumnIndex() << "," << trap->GetRowIndex() << " is smashed at step "
            << Machine().GetStep();
    }
    host->RunFramesFor(700, false);
    UntilShown();
    EXPECT_EQ(Machine().GetStep(), walk.nextStep) << "the page is finished";
}

INSTANTIATE_TEST_SUITE_P(EveryHammerPage, TutorialHandFirstOnScreenTest, ::testing::ValuesIn(kHandFirst),
                         [](const ::testing::TestParamInfo<THandFirst>& info) { return std::string(info.param.name); });

} // namespace
