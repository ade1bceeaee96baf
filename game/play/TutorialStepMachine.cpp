/*
 * Drives the tutorial as numbered steps, each of which is a list of small ops. RunStep picks the
 * step, Page builds its ops, and Execute updates the machine's own state before handing each op to
 * the stage, which does the showing. A step ends in one of two ways: OnNext when the player
 * presses the button, or CheckTaskDone when the task line meets its goal. The two tutorial kinds
 * number their steps separately but share several page builders. Lock, task line, task kind and
 * text outlive a page, so a later page may rely on what an earlier one set.
 */
#include "game/play/TutorialStepMachine.h"

#include <initializer_list>

#include "engine/foundation/StringUtils.h"
#include "game/model/Board.h"
#include "game/play/TutorialFinish.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;
using L = TTutorialText;

// The pair has two uses: on full steps 10 and 11 it tells the two numbers of one hint apart, while
// SecondRowPage gives each row its own colour.
constexpr TExplainColour kColourA{179, 115, 3, 255};
constexpr TExplainColour kColourB{115, 179, 3, 255};

// Indexes count from 0, so Row(4) is the bottom row that the text of full step 5 talks about.
TTutorialLine Row(int32_t index)
{
    return {TTutorialLine::kRow, index};
}

TTutorialLine Column(int32_t index)
{
    return {TTutorialLine::kColumn, index};
}

Op Make(Op::TKind kind, TTutorialLine line = {})
{
    Op op;
    op.kind = kind;
    op.line = line;
    return op;
}

// The number's meaning depends on the kind: a gem mask, a task kind, the part that was finished,
// or milliseconds for a flash.
Op Value(Op::TKind kind, int64_t value, TTutorialLine line = {})
{
    Op op = Make(kind, line);
    op.value = value;
    return op;
}

// The labels are joined in order with nothing between them, so blank lines have to come from the
// texts themselves.
Op Text(Op::TTextAnimation animation, std::initializer_list<L> labels)
{
    Op op = Make(Op::SetText);
    op.animation = animation;
    for (const L label : labels)
        op.text += TTutorialTexts::Get(label);
    return op;
}

Op Block(TTutorialLine line, int32_t block, TExplainColour colour, int32_t depth, const char* tag,
         std::array<bool, 4> options = {})
{
    Op op = Make(Op::OutlineBlock, line);
    op.block = block;
    op.colour = colour;
    op.depth = depth;
    op.tag = tag;
    op.options = options;
    return op;
}

// Board ops borrow the general fields: the file name travels in tag, the closing number in value
// and the entry number in depth. A stage that reads depth must therefore look at the kind first,
// because Block uses the same field differently.
Op Board(Op::TKind kind, const char* file, int32_t closing = 0, int32_t entry = 0)
{
    Op op = Make(kind);
    op.tag = file;
    op.value = closing;
    op.depth = entry;
    return op;
}

// Moving the task: the page's own steps around it.
std::vector<Op> Task(TTutorialLine line, std::initializer_list<Op> between, Op text, int32_t task)
{
    // The task line moves first, so the ops in between already work on the new line. The task kind
    // comes last; until RunStep clears m_stepRunning, the mix of new line and old task cannot
    // count as done.
    std::vector<Op> ops{Make(Op::MoveTaskTo, line)};
    ops.insert(ops.end(), between);
    ops.push_back(std::move(text));
    ops.push_back(Value(Op::SetTask, task));
    return ops;
}

// One repeating demonstration: the step that shows it in each numbering, the gem arrangements it
// cycles through, and whether the hint's second block is outlined too.
struct TDemonstration
{
    int32_t twoPartStep;
    int32_t fullStep;
    std::vector<uint32_t> masks;
    bool secondBlock;
};

// Each mask is one arrangement that fits the same hint. 24, 12, 6 and 3 are 11000, 01100, 00110
// and 00011, a pair sliding along the row. 57, 29 and 58 are 111001, 011101 and 111010, which from
// the highest bit read three, then one. 22, 19 and 11 read one, then two. Demonstrate uses a row's
// position as its counter index, so reordering the table mixes up the counters.
const std::vector<TDemonstration>& Demonstrations()
{
    static const std::vector<TDemonstration> table{
        {4, 4, {24, 12, 6, 3}, false},
        {7, 7, {3, 6}, false},
        {14, 12, {57, 29, 58}, true},
        {18, 16, {22, 19, 11}, true},
    };
    return table;
}

// Two-part tutorial pages 15 to 22, shared with the full tutorial's 13 to 20.
std::vector<Op> HintOrderPage(L first, bool withDash)
{
    (void)withDash;
    // The demonstration on the page before leaves row 1 in whichever arrangement came last. Mask
    // 29, 11101, puts it in a known one, three gems and then one, before the line is revealed.
    return {Value(Op::SetLineMask, 29, Row(1)),
            Make(Op::RevealLine, Row(1)),
            Make(Op::MarkLineTraps, Row(1)),
            Text(Op::Replace, {first, L::K}),
            Block(Row(1), 1, kColourA, 304, "hintanim1"),
            Block(Row(1), 3, kColourA, 305, "hintanim2", {false, false, true, false}),
            Make(Op::ShowNext)};
}

std::vector<Op> SecondRowPage(std::initializer_list<L> text)
{
    Op page = Make(Op::SetText);
    page.animation = Op::Extend;
    for (const L label : text)
        page.text += TTutorialTexts::Get(label);
    // RunStep has cleared the highlights of the page before, so row 1 is outlined again along with
    // the new row 4. Seen together, the two rows show the same numbers in opposite order.
    return {Make(Op::SetSecondLine, Row(4)),
            Make(Op::EnableLineFields, Row(4)),
            Make(Op::RevealLine, Row(4)),
            Make(Op::MarkLineTraps, Row(4)),
            page,
            Block(Row(1), 1, kColourA, 304, "hintanim1"),
            Block(Row(1), 3, kColourA, 305, "hintanim2", {false, false, true, false}),
            Block(Row(4), 1, kColourB, 304, "hintanim1", {false, false, false, true}),
            Block(Row(4), 3, kColourB, 305, "hintanim2", {false, false, true, true}),
            Make(Op::ShowNext)};
}

std::vector<Op> LastPuzzlePage()
{
    // The page ends by solving the line and not by a button, so Next is hidden. The old text and
    // focus go before the board changes, because they refer to the old one.
    return {Make(Op::EmptyText),
            Make(Op::HideNext),
            Make(Op::Unfocus),
            Board(Op::NewBoard, "tutorial2.lv", 13, 3),
            Make(Op::ShowManual),
            Make(Op::SetTaskLine, Row(0)),
            Make(Op::Focus, Row(0)),
            Make(Op::SelectHandSilently),
            Make(Op::Unlock),
            Make(Op::ShowTools),
            Text(Op::Replace, {L::G17}),
            Make(Op::SetTaskLine, Row(0)),
            Make(Op::Outline, Row(0)),
            Value(Op::SetTask, ttSolveLine)};
}

std::vector<Op> FirstColumnPage(bool taskIsRowOne)
{
    // The flag is true only when the extra page before this one, full step 16, ran its
    // demonstration on row 1. Otherwise the task is still on row 0 from LastPuzzlePage, and row 1
    // was never altered.
    std::vector<Op> ops{Make(Op::HideNext), Make(Op::ShowTools)};
    if (taskIsRowOne) {
        // After the demonstration the row shows its true content again.
        ops.push_back(Value(Op::SetLineMask, 19, Row(1)));
        // Mask 19, 10011, has to be in place before this op, or the line would be shown with the
        // last demonstrated arrangement.
        ops.push_back(Make(Op::LineDisplayMode2, Row(1)));
    }
    ops.push_back(Make(Op::Unlock));
    ops.push_back(Make(Op::MoveTaskTo, Column(0)));
    ops.push_back(Make(Op::Outline, Column(0)));
    ops.push_back(Text(Op::Replace, {L::G19}));
    ops.push_back(Value(Op::SetTask, ttSolveLine));
    return ops;
}

// Both branches carry the same ops; the flag only decides whether the outline is drawn before or
// after the unlock.
std::vector<Op> SolvePage(TTutorialLine line, L text, bool outlineFirst = true)
{
    if (outlineFirst)
        return Task(line, {Make(Op::Outline, line), Make(Op::Unlock)}, Text(Op::Replace, {text}), ttSolveLine);
    return Task(line, {Make(Op::Unlock), Make(Op::Outline, line)}, Text(Op::Replace, {text}), ttSolveLine);
}

} // namespace

// Only records the starting state. No op is performed until Start is called.
TTutorialStepMachine::TTutorialStepMachine(TTutorialKind kind, ITutorialStage& stage, std::shared_ptr<TBoard> board,
                                           int32_t firstStep, bool replay, TDemonstrationCounters& counters)
    : m_kind(kind), m_stage(stage), m_board(board), m_counters(counters), m_progress(board), m_step(firstStep),
      m_replay(replay)
{
}

int32_t TTutorialStepMachine::FirstStep(TTutorialKind kind, int32_t completedLevels)
{
    if (kind == TTutorialKind::Full)
        return 0;
    // With 2 completed levels the first part starts at step 1; from 3 on, the second part starts
    // at step 12.
    return completedLevels < 3 ? 1 : 12;
}

// The full tutorial counts up by one, and without a mistake it skips 16, 19, 21 and 22, going 15,
// 17, 18, 20, 23. The two-part numbering has fixed gaps and ignores mistakes: 1, 4, 5, 6, 8, 9, 10
// and then 11, which ends the first part; 12, 14, 15, 16, 17, 19, 20, 21, 22, 25 and then 26,
// which ends the second.
int32_t TTutorialStepMachine::NextStep(TTutorialKind kind, int32_t step, bool mistakeMade)
{
    if (kind == TTutorialKind::Full) {
        const int32_t next = step + 1;
        if (mistakeMade)
            return next;
        // The extra practice pages are for a player who has made a mistake.
        switch (next) {
        case 16:
            return 17;
        case 19:
            return 20;
        case 21:
            return 23;
        default:
            return next;
        }
    }
    switch (step) {
    case 1:
        return 4;
    case 6:
        return 8;
    case 12:
        return 14;
    case 17:
        return 19;
    case 21:
        return 22;
    case 22:
        return 25;
    default:
        return step + 1;
    }
}

// The end is a step number without a page: 24 for the full tutorial, 11 and 26 for the two parts.
// A new last page needs this limit moved as well.
bool TTutorialStepMachine::EndsTutorial(TTutorialKind kind, int32_t step)
{
    return kind == TTutorialKind::Full ? step > 23 : step == 11 || step > 25;
}

// Builds the list and changes nothing; the ops take effect, in list order, when RunStep executes
// them.
std::vector<TTutorialOp> TTutorialStepMachine::Page(int32_t step) const
{
    // Read before any op of the new page runs, so it tells where the previous page left the task.
    const bool taskIsRowOne = m_taskLine == Row(1);
    if (m_kind == TTutorialKind::TwoPart) {
        switch (step) {
        case 1:
            // Next stays hidden until Entered shows it again.
            return {Text(Op::AtOnce, {L::S1}), Make(Op::HideTools), Make(Op::HideNext)};
        case 4:
            // The task line matters although the page sets no task: the demonstration of step 4
            // writes its masks to whatever line is the task line.
            return {Make(Op::SetTaskLine, Row(1)), Make(Op::Focus, Row(1)), Text(Op::Extend, {L::E4, L::K}),
                    Make(Op::MarkLineTraps, Row(1)), Make(Op::ShowNext)};
        case 5:
            // The demonstration of step 4 has rewritten row 1, so mask 6, 00110, gives it fixed
            // gems again before the player may click. Step 10 later asks for this row.
            return {Make(Op::HideNext),           Make(Op::EmptyText),
                    Make(Op::AllDisplayMode2),    Value(Op::SetLineMask, 6, Row(1)),
                    Make(Op::MoveTaskTo, Row(4)), Make(Op::Unlock),
                    Make(Op::Outline, Row(4)),    Make(Op::ShowManual),
                    Text(Op::Replace, {L::E5}),   Value(Op::SetTask, ttUncoverGems)};
        case 6:
            return Task(Column(3), {Make(Op::Outline, Column(3)), Make(Op::Unlock)}, Text(Op::Replace, {L::E6}),
                        ttUncoverGems);
        case 8:
            // This task looks at the tool in hand and not at the line. Column 4 is set here all
            // the same, because step 9 takes it over.
            return {Value(Op::SetTask, ttTakeHammer),
                    Make(Op::Lock),
                    Make(Op::HideNext),
                    Make(Op::MoveTaskTo, Column(4)),
                    Make(Op::Outline, Column(4)),
                    Text(Op::Replace, {L::E8}),
                    Make(Op::ShowTools),
                    Make(Op::Unlock)};
        case 9:
            // No line is named: column 4 is still the task line from step 8. The unlock is needed
            // because RunStep locks at the start of every step.
            return {Text(Op::Replace, {L::E9}), Value(Op::SetTask, ttSmashTraps), Make(Op::Unlock)};
        case 10:
            return Task(Row(1), {Make(Op::Outline, Row(1)), Make(Op::Unlock)}, Text(Op::Replace, {L::H10}),
                        ttUncoverGems);
        case 12: {
            // The rest of this page runs once the board is on screen (Entered).
            Op empty = Make(Op::SetText);
            return {Make(Op::Lock), Make(Op::HideTools), Board(Op::ReadBoard, kSecondPartBoard), empty,
                    Make(Op::HideNext)};
        }
        case 14:
            return {Text(Op::Extend, {L::E14, L::K}), Make(Op::ShowNext)};
        case 15:
            return HintOrderPage(L::G15, false);
        case 16:
            return SecondRowPage({L::E16, L::K});
        case 17:
            return LastPuzzlePage();
        case 19:
            return FirstColumnPage(taskIsRowOne);
        case 20:
            return SolvePage(Row(2), L::G20);
        case 21:
            return SolvePage(Column(1), L::G21);
        case 22:
            return SolvePage(Column(4), L::G22, false);
        case 25:
            // The Finish op inside the page ends the tutorial as soon as the page has run, without
            // waiting for Next. Full step 23 differs: it shows Next, and the press leads to step
            // 24, which finishes.
            return {Make(Op::Lock),
                    [] {
                        Op closing = Value(Op::Closing, 14);
                        closing.depth = 1;
                        return closing;
                    }(),
                    Make(Op::RetagMenuAsNext), Value(Op::Finish, int64_t(TTutorialFinish::TWhich::SecondPart)),
                    Make(Op::DragStop)};
        default:
            // A step number without a page gives an empty list; RunStep then only locks, clears
            // the highlights and updates the label.
            return {};
        }
    }
    switch (step) {
    case 0:
        return {Text(Op::AtOnce, {m_replay ? L::S0R : L::S0}), Make(Op::HideTools)};
    case 1:
        // While this step is up, timer 1 flashes the hint blocks one after another.
        return {Text(Op::Replace, {L::G1})};
    case 2:
        return {Make(Op::Lock),
                Make(Op::SetTaskLine, Row(0)),
                Make(Op::Focus, Row(0)),
                Make(Op::RevealLine, Row(0)),
                Text(Op::Replace, {L::G2, L::K}),
                Block(Row(0), 1, kColourA, 304, "hintanim1", {true, false, false, true})};
    case 3:
        // Execute replaces m_text and does not append to it, so a page that extends the text has
        // to carry the earlier labels again.
        return {Text(Op::Extend, {L::G2, L::G3, L::K}),
                Block(Row(0), 1, kColourA, 304, "hintanim1", {false, true, false, false})};
    case 4:
        return {Text(Op::Extend, {L::G2, L::G3, L::G4}), Make(Op::MarkLineTraps, Row(0))};
    case 5:
        return {Make(Op::HideNext),
                Make(Op::EmptyText),
                Make(Op::Unfocus),
                Board(Op::NewBoard, "tutorial3.lv", 11, 1),
                Make(Op::SetTaskLine, Row(4)),
                Make(Op::Focus, Row(4)),
                Make(Op::Unlock),
                Make(Op::Outline, Row(4)),
                Make(Op::ShowManual),
                Text(Op::Replace, {L::G5}),
                Value(Op::SetTask, ttUncoverGems)};
    case 6:
        return Task(Column(3), {Make(Op::Outline, Column(3)), Make(Op::Unlock)}, Text(Op::Replace, {L::G6}),
                    ttUncoverGems);
    case 7:
        // The page stays locked while the demonstration switches row 1 between masks 3 and 6, the
        // two places the pair can still be in.
        return {Make(Op::Lock), Make(Op::MoveTaskTo, Row(1)), Make(Op::ShowNext), Text(Op::Replace, {L::G7, L::K})};
    case 8:
        return {Make(Op::HideNext),
                Value(Op::SetLineMask, 6, Row(1)),
                Make(Op::LineDisplayMode2, Row(1)),
                Make(Op::MoveTaskTo, Column(4)),
                Make(Op::Outline, Column(4)),
                Text(Op::Replace, {L::G8}),
                Make(Op::ShowTools),
                Make(Op::Unlock),
                Value(Op::SetTask, ttSmashTraps)};
    case 9:
        return Task(Row(1), {Make(Op::Outline, Row(1)), Make(Op::Unlock)}, Text(Op::Replace, {L::G9}), ttUncoverGems);
    case 10:
        // The page waits for "next": the button hidden at step 8 comes back, or the player is stuck.
        return {Make(Op::HideTools),
                Make(Op::Lock),
                Make(Op::EmptyText),
                Board(Op::NewBoard, "tutorial4.lv", 12, 2),
                Make(Op::ShowManual),
                Make(Op::SetTaskLine, Row(1)),
                Make(Op::Focus, Row(1)),
                Text(Op::Replace, {L::G10, L::K}),
                Block(Row(1), 1, kColourA, 304, "hintanim1", {true, false, false, true}),
                Block(Row(1), 3, kColourB, 305, "hintanim2", {true, false, true, true}),
                Make(Op::RevealLine, Row(1)),
                Make(Op::MarkLineTraps, Row(1)),
                Make(Op::ShowNext)};
    case 11:
        return {Text(Op::Extend, {L::G10, L::G11, L::K}),
                Block(Row(1), 1, kColourA, 304, "hintanim1", {false, true, false, false}),
                Block(Row(1), 3, kColourB, 305, "hintanim2", {false, false, true, false})};
    case 12:
        return {Text(Op::Extend, {L::G10, L::G11, L::G12})};
    case 13:
        return HintOrderPage(L::G13, true);
    case 14:
        return SecondRowPage({L::G13, L::G14, L::K});
    case 15:
        return LastPuzzlePage();
    case 16:
        // Reached only after a mistake. Moving the task to row 1 gives the demonstration its line
        // and tells FirstColumnPage to restore that row.
        return {Make(Op::HideTools), Make(Op::Lock), Make(Op::MoveTaskTo, Row(1)), Text(Op::Replace, {L::G18}),
                Make(Op::ShowNext)};
    case 17:
        return FirstColumnPage(taskIsRowOne);
    case 18:
        return SolvePage(Row(2), L::G20);
    case 19:
        return SolvePage(Column(1), L::G21);
    case 20:
        return SolvePage(Column(4), L::G22, false);
    case 21:
        return SolvePage(Row(1), L::G23);
    case 22:
        return SolvePage(Row(4), L::G24);
    case 23:
        return {Make(Op::Lock),
                [] {
                    Op closing = Value(Op::Closing, 14);
                    closing.depth = 1;
                    return closing;
                }(),
                Text(Op::Replace, {L::G25}),
                Make(Op::RetagMenuAsNext),
                Make(Op::ShowNext),
                Make(Op::DragStop)};
    default:
        return {};
    }
}

// kTask and kSecond stand for the lines stored by earlier ops; the index passed with them is
// ignored. The result is null without a board or for an index out of range: with five rows, 4 is
// valid and 5 is not. Callers have to check it.
std::shared_ptr<TBoardRow> TTutorialStepMachine::ResolveLine(const TTutorialLine& line) const
{
    TTutorialLine resolved = line;
    if (line.which == TTutorialLine::kTask)
        resolved = m_taskLine;
    else if (line.which == TTutorialLine::kSecond)
        resolved = m_secondLine;
    const bool rows = resolved.which == TTutorialLine::kRow;
    if (!m_board || resolved.index < 0 || resolved.index >= m_board->GetLineCount(rows))
        return nullptr;
    return m_board->GetLine(resolved.index, rows);
}

// Only ops that change the machine's own state have a case here; the rest go straight to the
// stage.
void TTutorialStepMachine::Execute(const TTutorialOp& op)
{
    switch (op.kind) {
    case Op::Lock:
        m_locked = true;
        break;
    case Op::Unlock:
        m_locked = false;
        break;
    case Op::SetTaskLine:
    // For the machine both kinds mean the same; the kind is passed on, so the stage can treat a
    // move differently from a first placing.
    case Op::MoveTaskTo:
        m_taskLine = op.line;
        break;
    case Op::SetSecondLine:
        m_secondLine = op.line;
        break;
    case Op::SetTask:
        m_taskKind = int32_t(op.value);
        break;
    case Op::SetText:
        m_text = op.text;
        break;
    case Op::EmptyText:
        m_text.clear();
        break;
    case Op::SetLineMask:
        if (const auto line = ResolveLine(op.line))
            line->SetFromGemMask(uint32_t(op.value));
        break;
    case Op::Finish:
        m_finished = true;
        break;
    case Op::ShowMistakeHint:
        m_popupOpen = true;
        break;
    case Op::CloseMistakeHint:
        m_popupOpen = false;
        break;
    default:
        break;
    }
    // The stage comes last, so if it calls back while performing, it meets state that already
    // includes this op.
    m_stage.Perform(op);
}

void TTutorialStepMachine::Start()
{
    // Runs the first step as it is, without advancing; without a board nothing starts.
    if (m_board)
        RunStep(false);
}

void TTutorialStepMachine::Entered()
{
    if (m_kind != TTutorialKind::TwoPart)
        return;
    // Step 12 loads its board in Page, but the focus, outlines and text have to wait until that
    // board is visible, so they are done here.
    if (m_step == 12) {
        Do(Make(Op::AllDisplayMode2));
        Do(Make(Op::SetTaskLine, Row(1)));
        Do(Make(Op::Focus, Row(1)));
        Do(Block(Row(1), 1, kColourA, 304, "hintanim1", {true, false, false, true}));
        Do(Block(Row(1), 3, kColourB, 305, "hintanim2", {true, false, true, true}));
        Do(Make(Op::RevealLine, Row(1)));
        Do(Make(Op::MarkLineTraps, Row(1)));
        Do(Text(Op::Replace, {L::E12, L::K}));
    }
    // Undoes the HideNext of steps 1 and 12, the two steps a two-part tutorial can start with.
    Do(Make(Op::ShowNext));
}

void TTutorialStepMachine::RunStep(bool advance)
{
    if (m_finished)
        return;
    // Every step starts locked and stays so unless its page has an Unlock, so explaining pages
    // wait for Next.
    Do(Make(Op::Lock));
    m_stepRunning = true;
    if (advance)
        m_step = NextStep(m_kind, m_step, m_mistakeMade);
    Do(Make(Op::FadeNextHighlight));
    // Step 9 of the two-part tutorial keeps the outline of the column drawn at step 8.
    if (!(m_kind == TTutorialKind::TwoPart && m_step == 9))
        Do(Make(Op::ClearHighlights));
    // This path returns with m_stepRunning still set, so timer 2 starts no demonstration after the
    // end.
    if (EndsTutorial(m_kind, m_step)) {
        Finish();
        return;
    }
    for (const TTutorialOp& op : Page(m_step))
        Execute(op);
    Op label = Make(Op::SetStepLabel);
    label.text = "step: " + IntToString(m_step);
    Do(label);
    m_stepRunning = false;
    // Cleared only once the page is complete, so a second press during the set-up is dropped and
    // cannot skip a step.
    m_nextPressed = false;
}

void TTutorialStepMachine::Finish()
{
    TTutorialFinish::TWhich which = TTutorialFinish::TWhich::Full;
    // The end steps 11 and 26 fall on either side of 12, and so does a skip: leaving at step 5
    // counts as the first part.
    if (m_kind == TTutorialKind::TwoPart)
        which = m_step < 12 ? TTutorialFinish::TWhich::FirstPart : TTutorialFinish::TWhich::SecondPart;
    Do(Value(Op::Finish, int64_t(which)));
}

// Returns true only if the press was taken. The flag is set before RunStep, so a press that
// arrives while the step runs is refused.
bool TTutorialStepMachine::OnNext()
{
    if (m_nextPressed || m_finished)
        return false;
    m_nextPressed = true;
    RunStep(true);
    return true;
}

void TTutorialStepMachine::CheckTaskDone()
{
    // A step that is being set up is not finished by its own half-built task.
    if (m_stepRunning || m_finished)
        return;
    bool done = false;
    if (m_taskKind == ttTakeHammer) {
        if (m_kind != TTutorialKind::TwoPart)
            return;
        // The task is done as soon as the board's current tool is 0.
        done = m_board && m_board->GetCurrentTool() == 0;
    } else {
        const auto line = ResolveLine(m_taskLine);
        if (!line)
            return;
        // Progress is judged by what is still unmarked. If one gem is the only unmarked field
        // left, a smashing task is done, but uncovering and solving are not. Solving needs both
        // conditions.
        const bool gemsFound = line->AllUnmarkedAreEmpty();
        const bool trapsSmashed = line->AllUnmarkedAreGems();
        done = m_taskKind == ttUncoverGems  ? gemsFound
               : m_taskKind == ttSmashTraps ? trapsSmashed
                                            : gemsFound && trapsSmashed;
    }
    if (done)
        RunStep(true);
}

bool TTutorialStepMachine::OnTimer(int32_t id)
{
    // A page may still carry the task of the page before. At full step 23 that line is already
    // solved, and only the lock keeps the timer from skipping the closing words.
    if (!m_locked)
        CheckTaskDone();
    if (id == 1) {
        if (m_step == 1 && m_progress.Advance())
            if (const THintBlockBase* block = m_progress.GetCurrentBlock()) {
                Op flash = Value(Op::FlashHintBlock, kFlashMilliseconds);
                flash.hintBlock = block;
                Do(flash);
            }
        return true;
    }
    if (id == 2) {
        // A demonstration during the set-up would change the task line under the page's own ops.
        if (m_stepRunning)
            return false;
        Demonstrate();
        return false;
    }
    return true;
}

void TTutorialStepMachine::Demonstrate()
{
    // The first table row that matches the current step wins; on other steps nothing happens.
    const auto& table = Demonstrations();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TDemonstration& demonstration = table[i];
        if (m_step != (m_kind == TTutorialKind::TwoPart ? demonstration.twoPartStep : demonstration.fullStep))
            continue;
        int32_t& counter = m_counters.next[i];
        // Shows the mask the counter points at, then moves on and wraps around. For the four masks
        // 24, 12, 6, 3 a counter of 3 shows mask 3 and becomes 0.
        const uint32_t mask = demonstration.masks[std::size_t(counter) % demonstration.masks.size()];
        counter = int32_t((std::size_t(counter) + 1) % demonstration.masks.size());
        Do(Make(Op::ClearHighlights));
        Do(Value(Op::SetLineMask, mask, {TTutorialLine::kTask, 0}));
        Do(Make(Op::RevealLine, {TTutorialLine::kTask, 0}));
        Do(Block({TTutorialLine::kTask, 0}, 1, kColourA, 304, "hintanim1"));
        if (demonstration.secondBlock)
            Do(Block({TTutorialLine::kTask, 0}, 3, kColourB, 305, "hintanim1", {false, false, true, false}));
        return;
    }
}

void TTutorialStepMachine::AnswerCorrectMove()
{
    if (m_popupOpen)
        Do(Make(Op::CloseMistakeHint));
    // The text has to be updated before CheckTaskDone, which may move to the next step and replace
    // both m_text and the task line.
    if (const auto line = ResolveLine(m_taskLine))
        if (auto text = TTutorialMistakes::UpdateActionLine(m_text, m_taskKind, *line)) {
            Op op = Make(Op::SetText);
            op.text = std::move(*text);
            Do(op);
        }
    CheckTaskDone();
}

// The field itself does not matter, since progress is read from the whole task line; smashing a
// trap is answered the same way.
void TTutorialStepMachine::OnGemUncovered(TBoardField&)
{
    AnswerCorrectMove();
}

void TTutorialStepMachine::OnTrapSmashed(TBoardField&)
{
    AnswerCorrectMove();
}

void TTutorialStepMachine::AnswerMistake(TBoardField& field, const std::optional<TTutorialMistakes::TAnswer>& answer)
{
    // No answer means no popup, but the caller has already recorded the mistake.
    if (!answer)
        return;
    Op popup = Make(Op::ShowMistakeHint);
    popup.text = answer->text;
    popup.field = &field;
    Do(popup);
    if (answer->after == TTutorialMistakes::TAfter::HighlightHandButton)
        Do(Make(Op::HighlightHandButton));
    else if (answer->after == TTutorialMistakes::TAfter::HighlightHammerButton)
        Do(Make(Op::HighlightHammerButton));
}

void TTutorialStepMachine::OnGemSmashed(TBoardField& field)
{
    // Stays set for the rest of the tutorial and opens the extra practice pages in NextStep.
    m_mistakeMade = true;
    // Without its mark the field is unmarked again and has to be dealt with properly before the
    // line can count as done. m_board must exist here, as it is dereferenced below.
    field.SetMark(kMarkNone);
    AnswerMistake(field, TTutorialMistakes::GemSmashed(m_kind, m_step, field, *m_board));
}

void TTutorialStepMachine::OnTrapTriggered(TBoardField& field)
{
    m_mistakeMade = true;
    field.SetMark(kMarkNone);
    AnswerMistake(field, TTutorialMistakes::TrapTriggered(m_kind, m_step, field, *m_board));
}

void TTutorialStepMachine::OnSolvedFieldClicked(TBoardField& field)
{
    // Clicking a solved field gets an explanation but is not counted as a mistake.
    AnswerMistake(field, TTutorialMistakes::TAnswer{TTutorialMistakes::SolvedFieldClicked(field)});
}

void TTutorialStepMachine::OnHintClose()
{
    if (m_popupOpen)
        Do(Make(Op::CloseMistakeHint));
    Do(Make(Op::Unlock));
}

void TTutorialStepMachine::OnSkip()
{
    if (!m_finished)
        Finish();
}

void TTutorialStepMachine::OpenMenu()
{
    // There is one slot only, so calls must alternate with ResumeFromMenu; a second call in a row
    // would save the menu's own lock. The stage is told of neither change.
    m_savedLock = m_locked;
    m_locked = true;
}

void TTutorialStepMachine::ResumeFromMenu()
{
    m_locked = m_savedLock;
}

bool TTutorialStepMachine::ShouldHighlightNext(int64_t millisecondsSinceStart, bool nextFullyVisible) const
{
    // Only a locked page waits for the button; on an unlocked one the player has a task to do. The
    // delay must be exceeded, not just reached.
    return m_locked && nextFullyVisible && millisecondsSinceStart > kNextHighlightDelayMs;
}

} // namespace NoNo
