/*
 * Plays the tutorials through TutorialStage and checks the steps visited, the texts shown and the
 * part reported as finished. A locked page is answered with OnNext and an unlocked one with moves
 * on the board. The machine answers within the call, so the checks can follow at once. The last
 * test differs: its stage holds replaced pages back until Resume is called.
 */
#include <gtest/gtest.h>

#include "game/play/tutorial/TutorialFinish.h"
#include "game/play/tutorial/TutorialStepMachine.h"
#include "tests/game/play/tutorial/TutorialTestStage.h"

using namespace NoNo;
using Op = TTutorialOp;

namespace {

// Joins the texts with nothing between them, the way a page of several labels reports its text.
std::string Texts(std::initializer_list<TTutorialText> labels)
{
    std::string text;
    for (const TTutorialText label : labels)
        text += TTutorialTexts::Get(label);
    return text;
}

TEST(TutorialWalkTest, TheFirstPartOfTheTwoPartTutorialWithoutAMistake)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine =
        stage.Start(TTutorialKind::TwoPart, TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, 2));
    EXPECT_EQ(machine.GetStep(), 1);
    EXPECT_EQ(machine.GetText(), Texts({TTutorialText::S1}));
    EXPECT_EQ(stage.ops.back().kind, Op::ShowNext);

    // The first next leads from step 1 to step 4 and the second to step 5, which is unlocked
    // because it waits for moves instead.
    machine.OnNext();
    EXPECT_EQ(machine.GetText(), Texts({TTutorialText::E4, TTutorialText::K}));
    machine.OnNext();
    EXPECT_EQ(machine.GetStep(), 5);
    EXPECT_FALSE(machine.IsLocked());
    EXPECT_EQ(machine.GetTaskKind(), ttUncoverGems);

    stage.Uncover(0, 4);
    // E5 has no action part: the action line goes after its last character.
    EXPECT_EQ(machine.GetText(),
              Texts({TTutorialText::E5}) + "<action>Du musst noch die restlichen Edelsteine aufdecken.");
    // The other four fields finish row 4, and the step moves on without a next.
    for (int32_t x = 1; x < 5; ++x)
        stage.Uncover(x, 4);
    EXPECT_EQ(machine.GetStep(), 6);
    // Three fields are enough for column 3, since (3, 4) was opened with row 4. Step 7 is passed
    // over without a mistake.
    for (int32_t y = 1; y < 4; ++y)
        stage.Uncover(3, y);
    ASSERT_EQ(machine.GetStep(), 8);
    EXPECT_EQ(machine.GetTaskKind(), ttTakeHammer);

    // The hand does not take the step on; the hammer does, at the next timer.
    stage.board->SetCurrentTool(1);
    machine.OnTimer(1);
    EXPECT_EQ(machine.GetStep(), 8);
    stage.board->SetCurrentTool(0);
    machine.OnTimer(1);
    ASSERT_EQ(machine.GetStep(), 9);
    // Step 9 keeps the outline of column 4.
    EXPECT_NE(stage.ops[stage.ops.size() - 2].kind, Op::ClearHighlights);

    // Field (4, 4) was uncovered with row 4, so only rows 0 to 3 of the column are left to smash.
    for (int32_t y = 0; y < 4; ++y)
        stage.Smash(4, y);
    ASSERT_EQ(machine.GetStep(), 10);
    stage.Uncover(2, 1);
    EXPECT_TRUE(machine.IsFinished());
    EXPECT_EQ(stage.steps, (std::vector<int32_t>{1, 4, 5, 6, 8, 9, 10}));
    EXPECT_EQ(stage.finished, (std::vector<int>{int(TTutorialFinish::TWhich::FirstPart)}));
}

TEST(TutorialWalkTest, TheSecondPartStartsOnItsOwnBoardAndEndsAfterColumnFour)
{
    modetest::TutorialStage stage("tutorial3");
    TTutorialStepMachine& machine =
        stage.Start(TTutorialKind::TwoPart, TTutorialStepMachine::FirstStep(TTutorialKind::TwoPart, 3));
    EXPECT_EQ(machine.GetStep(), 12);
    EXPECT_EQ(stage.board->GetWidth(), 6);
    EXPECT_EQ(machine.GetText(), Texts({TTutorialText::E12, TTutorialText::K}));
    // Four nexts lead through 12, 14, 15, 16 and 17. The width going from 6 to 5 shows that
    // another board was loaded on the way.
    for (int i = 0; i < 4; ++i)
        machine.OnNext();
    ASSERT_EQ(machine.GetStep(), 17);
    EXPECT_EQ(stage.board->GetWidth(), 5);
    while (!machine.IsFinished()) {
        const int32_t step = machine.GetStep();
        stage.SolveTaskLine();
        // Without this check a step that never ends would loop forever. The last round passes it
        // too: solving step 22 moves to 25, which finishes without further input.
        ASSERT_NE(machine.GetStep(), step) << "stuck at step " << step;
    }
    EXPECT_EQ(stage.steps, (std::vector<int32_t>{12, 14, 15, 16, 17, 19, 20, 21, 22, 25}));
    EXPECT_EQ(stage.finished, (std::vector<int>{int(TTutorialFinish::TWhich::SecondPart)}));
    EXPECT_FALSE(stage.OpsOf(Op::RetagMenuAsNext).empty());
}

// The full tutorial: "next" where a page waits for it, the task line solved where it sets a task.
std::vector<int32_t> WalkFullTutorial(modetest::TutorialStage& stage, int32_t mistakeAtStep)
{
    // A mistakeAtStep of -1 matches no step, so that walk stays free of mistakes.
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::Full, 0);
    for (int guard = 0; guard < 100 && !machine.IsFinished(); ++guard) {
        const int32_t step = machine.GetStep();
        // IsMistakeMade limits the mistake to one. It falls in the same round as the normal
        // answer, so that single answer must both close the popup and move the step on.
        if (step == mistakeAtStep && !machine.IsMistakeMade()) {
            stage.Uncover(3, 0); // a cursed field of column 3 of the first puzzle
            EXPECT_TRUE(machine.IsPopupOpen());
        }
        if (machine.IsLocked())
            machine.OnNext();
        else
            stage.SolveTaskLine();
        EXPECT_FALSE(machine.IsPopupOpen());
        // The round that finishes is exempt, as the step number need not change there.
        if (machine.GetStep() == step && !machine.IsFinished()) {
            ADD_FAILURE() << "stuck at step " << step;
            break;
        }
    }
    EXPECT_EQ(stage.finished, (std::vector<int>{int(TTutorialFinish::TWhich::Full)}));
    return stage.steps;
}

// Steps 16, 19, 21 and 22 are the practice pages left out here.
TEST(TutorialWalkTest, TheFullTutorialWithoutAMistakeSkipsTheExtraPractice)
{
    modetest::TutorialStage stage("tutorial1");
    EXPECT_EQ(WalkFullTutorial(stage, -1),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 23}));
}

// One mistake at step 6 is enough to bring in all 24 pages, 0 to 23.
TEST(TutorialWalkTest, AMistakeAddsTheExtraPractice)
{
    modetest::TutorialStage stage("tutorial1");
    EXPECT_EQ(WalkFullTutorial(stage, 6), (std::vector<int32_t>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                                12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
    // The extra page of row 1 gives the row its true content back when it moves on.
    bool restored = false;
    // One matching operation anywhere in the walk is enough. The pointers from OpsOf hold because
    // the walk is over and nothing more is recorded.
    for (const Op* op : stage.OpsOf(Op::SetLineMask))
        restored |= op->value == 19 && op->line == TTutorialLine{TTutorialLine::kRow, 1};
    EXPECT_TRUE(restored);
}

// Both stages start at step 0 and differ only in the flag, so the flag alone accounts for the
// other text.
TEST(TutorialWalkTest, TheReplayFlagChoosesTheFirstPage)
{
    modetest::TutorialStage stage("tutorial1");
    EXPECT_EQ(stage.Start(TTutorialKind::Full, 0, true).GetText(), Texts({TTutorialText::S0R}));
    modetest::TutorialStage first("tutorial1");
    EXPECT_EQ(first.Start(TTutorialKind::Full, 0, false).GetText(), Texts({TTutorialText::S0}));
}

TEST(TutorialWalkTest, EveryPageThatWaitsForNextShowsTheButton)
{
    modetest::TutorialStage stage("tutorial1");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::Full, 0);
    bool nextShown = true; // the screen shows it when it is built
    // Set after Start, so nextShown follows the button operations from the first answer on.
    stage.onPerform = [&nextShown](const Op& op) {
        if (op.kind == Op::ShowNext)
            nextShown = true;
        if (op.kind == Op::HideNext)
            nextShown = false;
    };
    for (int guard = 0; guard < 100 && !machine.IsFinished(); ++guard) {
        if (machine.IsLocked()) {
            EXPECT_TRUE(nextShown) << "step " << machine.GetStep() << " waits for a hidden button";
            machine.OnNext();
        } else {
            stage.SolveTaskLine();
        }
    }
}

// The hook calls OnNext from inside the outer OnNext, while the page's text is being set. The
// inner call must return false and leave no trace: the step ends at 1, not 2.
TEST(TutorialWalkTest, ASecondNextDuringAStepIsIgnored)
{
    modetest::TutorialStage stage("tutorial1");
    TTutorialStepMachine& machine = stage.Start(TTutorialKind::Full, 0);
    bool refused = false;
    stage.onPerform = [&](const Op& op) {
        if (op.kind == Op::SetText && !refused)
            refused = !machine.OnNext();
    };
    EXPECT_TRUE(machine.OnNext());
    EXPECT_TRUE(refused);
    EXPECT_EQ(machine.GetStep(), 1);
}

// The running part follows from the step: in the two-part tutorial, step 1 reports the first part
// and step 12 the second. The second skip must not add another finish, and a next after the end is
// refused.
TEST(TutorialWalkTest, SkipFinishesThePartThatIsRunning)
{
    const struct
    {
        TTutorialKind kind;
        int32_t step;
        TTutorialFinish::TWhich which;
    } cases[] = {{TTutorialKind::TwoPart, 1, TTutorialFinish::TWhich::FirstPart},
                 {TTutorialKind::TwoPart, 12, TTutorialFinish::TWhich::SecondPart},
                 {TTutorialKind::Full, 0, TTutorialFinish::TWhich::Full}};
    for (const auto& c : cases) {
        modetest::TutorialStage stage(c.kind == TTutorialKind::Full ? "tutorial1" : "tutorial3");
        TTutorialStepMachine& machine = stage.Start(c.kind, c.step);
        machine.OnSkip();
        machine.OnSkip();
        EXPECT_EQ(stage.finished, (std::vector<int>{int(c.which)}));
        EXPECT_FALSE(machine.OnNext());
    }
}

// A screen that shows every replaced page over time, until the test says it stands.
class ShowingStage : public modetest::TutorialStage
{
public:
    using TutorialStage::TutorialStage;
    bool IsShowing() const override { return showing; }
    // The flag is cleared before Resume because the resumed machine may replace another page,
    // which sets it again through the hook. The loop ends once a Resume brings no new page.
    void Stand()
    {
        while (showing) {
            showing = false;
            machine->Resume();
        }
    }
    bool showing = false;
};

TEST(TutorialWalkTest, AStartThatComesWhileAPageIsShownRunsItsStepBeforeTheNextButtonComes)
{
    // The player clicked "next" twice before the screen had fully come in; its start comes during page 5.
    ShowingStage stage("tutorial3");
    stage.onPerform = [&](const Op& op) {
        if (op.kind == Op::SetText && op.animation == Op::Replace)
            stage.showing = true;
    };
    // Built by hand instead of through the stage's Start, so that OnNext can arrive before the
    // machine has been started.
    stage.machine =
        std::make_unique<TTutorialStepMachine>(TTutorialKind::TwoPart, stage, stage.board, 1, false, stage.counters);
    stage.machine->OnNext();
    stage.Stand();
    // The first next led to page 4, which Stand let finish. This one brings page 5 and leaves it
    // still showing, the state in which the start has to arrive.
    stage.machine->OnNext();
    ASSERT_TRUE(stage.showing);
    stage.machine->Start();
    stage.machine->Entered();
    stage.Stand();

    // As when the start ran at once: page 5 again, then the button that ends the first page.
    EXPECT_EQ(stage.steps, (std::vector<int32_t>{4, 5, 5}));
    ASSERT_FALSE(stage.ops.empty());
    const Op* lastNext = nullptr;
    // Only the last button operation counts, as it decides what the player is left with.
    for (const Op& op : stage.ops)
        if (op.kind == Op::ShowNext || op.kind == Op::HideNext)
            lastNext = &op;
    ASSERT_NE(lastNext, nullptr);
    EXPECT_EQ(lastNext->kind, Op::ShowNext);
}

} // namespace
