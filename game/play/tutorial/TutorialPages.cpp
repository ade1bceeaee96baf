/*
 * Holds the scripts of both tutorials as data: an ordered list of operations for each step number.
 * A lookup by tutorial kind and step goes to one of two tables, which are built on first use and
 * then kept, so references to pages stay valid. Pages that both tutorials share are built by small
 * functions that take the differing lines and texts. Order within a page matters, since later
 * entries rely on the board, task line and buttons that earlier ones set up.
 */
#include "game/play/tutorial/TutorialPages.h"

#include <map>

#include "game/play/tutorial/TutorialFinish.h"
#include "game/play/tutorial/TutorialStepMachine.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;
using L = TTutorialText;
using E = TPageEntry;

// A is the usual outline colour; B marks what has to stand apart from it, such as row 4 on
// SecondRowPage or the second block in full step 10. B is A with its first two components swapped.
constexpr TExplainColour A{179, 115, 3, 255};
constexpr TExplainColour B{115, 179, 3, 255};

// Indices count from 0, so R4 is the fifth row and C0 the first column.
constexpr TTutorialLine R0{TTutorialLine::kRow, 0};
constexpr TTutorialLine R1{TTutorialLine::kRow, 1};
constexpr TTutorialLine R2{TTutorialLine::kRow, 2};
constexpr TTutorialLine R4{TTutorialLine::kRow, 4};
constexpr TTutorialLine C0{TTutorialLine::kColumn, 0};
constexpr TTutorialLine C1{TTutorialLine::kColumn, 1};
constexpr TTutorialLine C3{TTutorialLine::kColumn, 3};
constexpr TTutorialLine C4{TTutorialLine::kColumn, 4};

using Pages = std::map<int32_t, TTutorialPage>;

// The pages both tutorials show, with other step numbers and texts.

// Two-part tutorial 15, full tutorial 13: the order of the numbers in a hint.
TTutorialPage HintOrderPage(L text)
{
    // The lowest bit stands for the last field: on a line of five fields 29 is 11101 in binary, so
    // fields 0, 1, 2 and 4 are set and field 3 is clear. The mask comes first so that RevealLine
    // and MarkLineTraps meet the row's new content.
    return {{.kind = Op::SetLineMask, .line = R1, .value = 29},
            {.kind = Op::RevealLine, .line = R1},
            {.kind = Op::MarkLineTraps, .line = R1},
            {.kind = Op::SetText, .animation = Op::Replace, .texts = {text, L::K}},
            {.kind = Op::OutlineBlock, .line = R1, .depth = 304, .block = 1, .colour = A, .tag = "hintanim1"},
            {.kind = Op::OutlineBlock,
             .line = R1,
             .depth = 305,
             .block = 3,
             .colour = A,
             .tag = "hintanim2",
             .options = {false, false, true, false}},
            {.kind = Op::ShowNext}};
}

// Two-part tutorial 16, full tutorial 14: the same numbers the other way round on row 4.
TTutorialPage SecondRowPage(std::vector<L> texts)
{
    // Row 4 joins row 1 as the second line and is enabled before it is revealed. The outlines of
    // both rows use the same two tags and depths; line and colour tell them apart. C++ wants
    // designated initialisers in declaration order, so depth stands before block in these entries
    // although TTutorialOp declares them the other way round.
    return {{.kind = Op::SetSecondLine, .line = R4},
            {.kind = Op::EnableLineFields, .line = R4},
            {.kind = Op::RevealLine, .line = R4},
            {.kind = Op::MarkLineTraps, .line = R4},
            {.kind = Op::SetText, .animation = Op::Extend, .texts = std::move(texts)},
            {.kind = Op::OutlineBlock, .line = R1, .depth = 304, .block = 1, .colour = A, .tag = "hintanim1"},
            {.kind = Op::OutlineBlock,
             .line = R1,
             .depth = 305,
             .block = 3,
             .colour = A,
             .tag = "hintanim2",
             .options = {false, false, true, false}},
            {.kind = Op::OutlineBlock,
             .line = R4,
             .depth = 304,
             .block = 1,
             .colour = B,
             .tag = "hintanim1",
             .options = {false, false, false, true}},
            {.kind = Op::OutlineBlock,
             .line = R4,
             .depth = 305,
             .block = 3,
             .colour = B,
             .tag = "hintanim2",
             .options = {false, false, true, true}},
            {.kind = Op::ShowNext}};
}

// Two-part tutorial 17, full tutorial 15: the last puzzle's board comes, its first row is the task.
TTutorialPage LastPuzzlePage()
{
    // Text, next button and focus of the old page go before the board does. NewBoard carries the
    // closing animation in value and the entry animation in depth. Task line and focus follow it
    // because they have to refer to the new board, and ShowManual takes back the hiding done by
    // EmptyText.
    return {{.kind = Op::EmptyText},
            {.kind = Op::HideNext},
            {.kind = Op::Unfocus},
            {.kind = Op::NewBoard, .value = 13, .depth = 3, .tag = "tutorial2.lv"},
            {.kind = Op::ShowManual},
            {.kind = Op::SetTaskLine, .line = R0},
            {.kind = Op::Focus, .line = R0},
            {.kind = Op::SelectHandSilently},
            {.kind = Op::Unlock},
            {.kind = Op::ShowTools},
            {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G17}},
            {.kind = Op::SetTaskLine, .line = R0},
            {.kind = Op::Outline, .line = R0},
            {.kind = Op::SetTask, .value = ttSolveLine}};
}

// Two-part tutorial 19, full tutorial 17: on to column 0.
TTutorialPage FirstColumnPage()
{
    // In the full tutorial, step 16 has locked the board, hidden the tools and shown the next
    // button; this page reverses all three. Mask 19 is 10011 in binary, so on a five-field row
    // fields 0, 3 and 4 are set.
    return {{.kind = Op::HideNext},
            {.kind = Op::ShowTools},
            // After the demonstration row 1 shows its true content again.
            {.kind = Op::SetLineMask, .line = R1, .value = 19, .when = E::AfterRowOneTask},
            {.kind = Op::LineDisplayMode2, .line = R1, .when = E::AfterRowOneTask},
            {.kind = Op::Unlock},
            {.kind = Op::MoveTaskTo, .line = C0},
            {.kind = Op::Outline, .line = C0},
            {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G19}},
            {.kind = Op::SetTask, .value = ttSolveLine}};
}

// A task on a new line: moved there, outlined (before or after the board opens), explained.
TTutorialPage TaskPage(TTutorialLine line, L text, int32_t task, bool outlineFirst = true)
{
    // MoveTaskTo stands first so that outline and text go with the line that is now the task.
    TTutorialPage page{{.kind = Op::MoveTaskTo, .line = line},
                       {.kind = Op::Outline, .line = line},
                       {.kind = Op::Unlock},
                       {.kind = Op::SetText, .animation = Op::Replace, .texts = {text}},
                       {.kind = Op::SetTask, .value = task}};
    // Swaps Outline and Unlock by position, giving MoveTaskTo, Unlock, Outline. An entry added
    // before them in the list above would shift the indices and swap the wrong pair.
    if (!outlineFirst)
        std::swap(page[1], page[2]);
    return page;
}

TTutorialPage ClosingPage(bool fullTutorial)
{
    // The two-part tutorial finishes by itself, without a closing text. Finish carries its enum
    // value as a number, which the page's handler casts back.
    if (!fullTutorial)
        return {{.kind = Op::Lock},
                {.kind = Op::Closing, .value = 14, .depth = 1},
                {.kind = Op::RetagMenuAsNext},
                {.kind = Op::Finish, .value = int64_t(TTutorialFinish::TWhich::SecondPart)},
                {.kind = Op::DragStop}};
    // The full tutorial has no Finish entry here: it shows its last text and the next button.
    // RetagMenuAsNext has to precede ShowNext, because ShowNext acts on the button registered as
    // next at that moment.
    return {{.kind = Op::Lock},
            {.kind = Op::Closing, .value = 14, .depth = 1},
            {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G25}},
            {.kind = Op::RetagMenuAsNext},
            {.kind = Op::ShowNext},
            {.kind = Op::DragStop}};
}

const Pages& TwoPartPages()
{
    // Keys are step numbers and may leave gaps: 2, 3, 7, 11, 13, 18, 23 and 24 have no page. Step
    // 5 gives row 1 the mask 6, binary 00110, which sets fields 2 and 3 of five, before step 10
    // makes that row the task. Step 9 moves no task line: it stays on column 4 from step 8 and
    // changes the task from taking the hammer to smashing the traps.
    static const Pages pages{
        {1, {{.kind = Op::SetText, .texts = {L::S1}}, {.kind = Op::HideTools}, {.kind = Op::HideNext}}},
        {4,
         {{.kind = Op::SetTaskLine, .line = R1},
          {.kind = Op::Focus, .line = R1},
          {.kind = Op::SetText, .animation = Op::Extend, .texts = {L::E4, L::K}},
          {.kind = Op::MarkLineTraps, .line = R1},
          {.kind = Op::ShowNext}}},
        {5,
         {{.kind = Op::HideNext},
          {.kind = Op::EmptyText},
          {.kind = Op::AllDisplayMode2},
          {.kind = Op::SetLineMask, .line = R1, .value = 6},
          {.kind = Op::MoveTaskTo, .line = R4},
          {.kind = Op::Unlock},
          {.kind = Op::Outline, .line = R4},
          {.kind = Op::ShowManual},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::E5}},
          {.kind = Op::SetTask, .value = ttUncoverGems}}},
        {6, TaskPage(C3, L::E6, ttUncoverGems)},
        {8,
         {{.kind = Op::SetTask, .value = ttTakeHammer},
          {.kind = Op::Lock},
          {.kind = Op::HideNext},
          {.kind = Op::MoveTaskTo, .line = C4},
          {.kind = Op::Outline, .line = C4},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::E8}},
          {.kind = Op::ShowTools},
          {.kind = Op::Unlock}}},
        {9,
         {{.kind = Op::SetText, .animation = Op::Replace, .texts = {L::E9}},
          {.kind = Op::SetTask, .value = ttSmashTraps},
          {.kind = Op::Unlock}}},
        {10, TaskPage(R1, L::H10, ttUncoverGems)},
        // The rest of this page runs once the board is on screen (SecondPartOnScreen).
        {12,
         {{.kind = Op::Lock},
          {.kind = Op::HideTools},
          {.kind = Op::ReadBoard, .tag = TTutorialStepMachine::kSecondPartBoard},
          {.kind = Op::SetText},
          {.kind = Op::HideNext}}},
        {14, {{.kind = Op::SetText, .animation = Op::Extend, .texts = {L::E14, L::K}}, {.kind = Op::ShowNext}}},
        {15, HintOrderPage(L::G15)},
        {16, SecondRowPage({L::E16, L::K})},
        {17, LastPuzzlePage()},
        {19, FirstColumnPage()},
        {20, TaskPage(R2, L::G20, ttSolveLine)},
        {21, TaskPage(C1, L::G21, ttSolveLine)},
        {22, TaskPage(C4, L::G22, ttSolveLine, false)},
        {25, ClosingPage(false)},
    };
    return pages;
}

const Pages& FullPages()
{
    // Steps 0 to 23 have a page each. In step 0 the when conditions choose between two opening
    // texts. SetText replaces the whole text, so a page that continues lists the earlier parts
    // again: step 2 has G2, step 3 adds G3 and step 4 adds G4; steps 10 to 12 work the same way.
    // Step 8 sets the mask of row 1 before the task moves to column 4, and step 9 returns to that
    // row.
    static const Pages pages{
        {0,
         {{.kind = Op::SetText, .texts = {L::S0}, .when = E::NotReplayed},
          {.kind = Op::SetText, .texts = {L::S0R}, .when = E::Replayed},
          {.kind = Op::HideTools}}},
        {1, {{.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G1}}}},
        {2,
         {{.kind = Op::Lock},
          {.kind = Op::SetTaskLine, .line = R0},
          {.kind = Op::Focus, .line = R0},
          {.kind = Op::RevealLine, .line = R0},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G2, L::K}},
          {.kind = Op::OutlineBlock,
           .line = R0,
           .depth = 304,
           .block = 1,
           .colour = A,
           .tag = "hintanim1",
           .options = {true, false, false, true}}}},
        {3,
         {{.kind = Op::SetText, .animation = Op::Extend, .texts = {L::G2, L::G3, L::K}},
          {.kind = Op::OutlineBlock,
           .line = R0,
           .depth = 304,
           .block = 1,
           .colour = A,
           .tag = "hintanim1",
           .options = {false, true, false, false}}}},
        {4,
         {{.kind = Op::SetText, .animation = Op::Extend, .texts = {L::G2, L::G3, L::G4}},
          {.kind = Op::MarkLineTraps, .line = R0}}},
        {5,
         {{.kind = Op::HideNext},
          {.kind = Op::EmptyText},
          {.kind = Op::Unfocus},
          {.kind = Op::NewBoard, .value = 11, .depth = 1, .tag = "tutorial3.lv"},
          {.kind = Op::SetTaskLine, .line = R4},
          {.kind = Op::Focus, .line = R4},
          {.kind = Op::Unlock},
          {.kind = Op::Outline, .line = R4},
          {.kind = Op::ShowManual},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G5}},
          {.kind = Op::SetTask, .value = ttUncoverGems}}},
        {6, TaskPage(C3, L::G6, ttUncoverGems)},
        {7,
         {{.kind = Op::Lock},
          {.kind = Op::MoveTaskTo, .line = R1},
          {.kind = Op::ShowNext},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G7, L::K}}}},
        {8,
         {{.kind = Op::HideNext},
          {.kind = Op::SetLineMask, .line = R1, .value = 6},
          {.kind = Op::LineDisplayMode2, .line = R1},
          {.kind = Op::MoveTaskTo, .line = C4},
          {.kind = Op::Outline, .line = C4},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G8}},
          {.kind = Op::ShowTools},
          {.kind = Op::Unlock},
          {.kind = Op::SetTask, .value = ttSmashTraps}}},
        {9, TaskPage(R1, L::G9, ttUncoverGems)},
        // The page waits for "next": the button hidden at step 8 comes back, or the player is stuck.
        {10,
         {{.kind = Op::HideTools},
          {.kind = Op::Lock},
          {.kind = Op::EmptyText},
          {.kind = Op::NewBoard, .value = 12, .depth = 2, .tag = "tutorial4.lv"},
          {.kind = Op::ShowManual},
          {.kind = Op::SetTaskLine, .line = R1},
          {.kind = Op::Focus, .line = R1},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G10, L::K}},
          {.kind = Op::OutlineBlock,
           .line = R1,
           .depth = 304,
           .block = 1,
           .colour = A,
           .tag = "hintanim1",
           .options = {true, false, false, true}},
          {.kind = Op::OutlineBlock,
           .line = R1,
           .depth = 305,
           .block = 3,
           .colour = B,
           .tag = "hintanim2",
           .options = {true, false, true, true}},
          {.kind = Op::RevealLine, .line = R1},
          {.kind = Op::MarkLineTraps, .line = R1},
          {.kind = Op::ShowNext}}},
        {11,
         {{.kind = Op::SetText, .animation = Op::Extend, .texts = {L::G10, L::G11, L::K}},
          {.kind = Op::OutlineBlock,
           .line = R1,
           .depth = 304,
           .block = 1,
           .colour = A,
           .tag = "hintanim1",
           .options = {false, true, false, false}},
          {.kind = Op::OutlineBlock,
           .line = R1,
           .depth = 305,
           .block = 3,
           .colour = B,
           .tag = "hintanim2",
           .options = {false, false, true, false}}}},
        {12, {{.kind = Op::SetText, .animation = Op::Extend, .texts = {L::G10, L::G11, L::G12}}}},
        {13, HintOrderPage(L::G13)},
        {14, SecondRowPage({L::G13, L::G14, L::K})},
        {15, LastPuzzlePage()},
        {16,
         {{.kind = Op::HideTools},
          {.kind = Op::Lock},
          {.kind = Op::MoveTaskTo, .line = R1},
          {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::G18}},
          {.kind = Op::ShowNext}}},
        {17, FirstColumnPage()},
        {18, TaskPage(R2, L::G20, ttSolveLine)},
        {19, TaskPage(C1, L::G21, ttSolveLine)},
        {20, TaskPage(C4, L::G22, ttSolveLine, false)},
        {21, TaskPage(R1, L::G23, ttSolveLine)},
        {22, TaskPage(R4, L::G24, ttSolveLine)},
        {23, ClosingPage(true)},
    };
    return pages;
}

// TTutorialMistakes relies on the step numbers of these tables: it maps two-part step 19 to full
// step 17, and both are FirstColumnPage. Renumbering a page means changing the mapping there too.
const Pages& PagesOf(TTutorialKind kind)
{
    return kind == TTutorialKind::TwoPart ? TwoPartPages() : FullPages();
}

} // namespace

const TTutorialPage& TTutorialPages::Page(TTutorialKind kind, int32_t step)
{
    // An empty page with static lifetime, so the reference returned for a step without a page
    // stays valid and holds no operations.
    static const TTutorialPage none;
    const Pages& pages = PagesOf(kind);
    const auto found = pages.find(step);
    return found != pages.end() ? found->second : none;
}

// Continues two-part step 12, whose own page reads the board. These entries refer to lines of that
// board, so they are kept apart until it is on screen. The two block outlines equal those of full
// step 10, but there is no ShowNext here; it comes with step 14.
const TTutorialPage& TTutorialPages::SecondPartOnScreen()
{
    static const TTutorialPage page{
        {.kind = Op::AllDisplayMode2},
        {.kind = Op::SetTaskLine, .line = R1},
        {.kind = Op::Focus, .line = R1},
        {.kind = Op::OutlineBlock,
         .line = R1,
         .depth = 304,
         .block = 1,
         .colour = A,
         .tag = "hintanim1",
         .options = {true, false, false, true}},
        {.kind = Op::OutlineBlock,
         .line = R1,
         .depth = 305,
         .block = 3,
         .colour = B,
         .tag = "hintanim2",
         .options = {true, false, true, true}},
        {.kind = Op::RevealLine, .line = R1},
        {.kind = Op::MarkLineTraps, .line = R1},
        {.kind = Op::SetText, .animation = Op::Replace, .texts = {L::E12, L::K}},
    };
    return page;
}

std::vector<int32_t> TTutorialPages::Steps(TTutorialKind kind)
{
    std::vector<int32_t> steps;
    // The map is sorted by key, so the steps come out ascending: 1, 4, 5, 6 and so on up to 25 for
    // the two-part tutorial.
    for (const auto& [step, page] : PagesOf(kind))
        steps.push_back(step);
    return steps;
}

} // namespace NoNo
