/*
 * Drives a tutorial through numbered steps: a step's page is turned into operations, and Execute
 * applies each to the machine's own state before handing it to the stage. Operations wait in a
 * queue while the stage is showing something, and Resume carries on with them. A step ends through
 * OnNext or through CheckTaskDone, which moves and the timer call; both lead to RunStep. Between
 * the start of a step and EndStep, m_stepRunning holds back the task check and the demonstrations.
 */
#include "game/play/tutorial/TutorialStepMachine.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "engine/foundation/ReentryGuard.h"
#include "engine/foundation/StringUtils.h"
#include "game/model/Board.h"
#include "game/play/tutorial/TutorialFinish.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;

constexpr TExplainColour kColourA{179, 115, 3, 255};
constexpr TExplainColour kColourB{115, 179, 3, 255};

TTutorialLine Row(int32_t index)
{
    return {TTutorialLine::kRow, index};
}

Op Make(Op::TKind kind, TTutorialLine line = {})
{
    Op op;
    op.kind = kind;
    op.line = line;
    return op;
}

Op Value(Op::TKind kind, int64_t value, TTutorialLine line = {})
{
    Op op = Make(kind, line);
    op.value = value;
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

struct TDemonstration
{
    int32_t twoPartStep;
    int32_t fullStep;
    std::vector<uint32_t> masks;
    bool secondBlock;
};

const std::vector<TDemonstration>& Demonstrations()
{
    // A row's position is also its index into m_counters.next, so rows and counters must stay in
    // step. Masks are shown in the order given: 24, 12, 6 and 3 are 11000, 01100, 00110 and 00011
    // in binary, a pair of bits moving along by one.
    static const std::vector<TDemonstration> table{
        {4, 4, {24, 12, 6, 3}, false},
        {7, 7, {3, 6}, false},
        {14, 12, {57, 29, 58}, true},
        {18, 16, {22, 19, 11}, true},
    };
    return table;
}

} // namespace

TTutorialStepMachine::TTutorialStepMachine(TTutorialKind kind, ITutorialStage& stage, std::shared_ptr<TBoard> board,
                                           int32_t firstStep, bool replay, TDemonstrationCounters& counters)
    : m_kind(kind), m_stage(stage), m_board(board), m_counters(counters), m_progress(board), m_step(firstStep),
      m_replay(replay)
{
}

// The two-part tutorial picks its part by progress: 2 completed levels start at step 1, 3 start at
// step 12.
int32_t TTutorialStepMachine::FirstStep(TTutorialKind kind, int32_t completedLevels)
{
    if (kind == TTutorialKind::Full)
        return 0;
    return completedLevels < 3 ? 1 : 12;
}

int32_t TTutorialStepMachine::NextStep(TTutorialKind kind, int32_t step, bool mistakeMade)
{
    if (kind == TTutorialKind::Full) {
        const int32_t next = step + 1;
        // After a mistake every step is visited. Without one, 15 leads to 17, 18 to 20, and 20 to
        // 23, which passes over both 21 and 22.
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
    // The two-part script takes no account of mistakes; the gaps in its numbering are jumped here,
    // so 1 leads to 4 and 22 to 25.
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

// Step 11 closes the first part; the second starts at 12 and never meets it. It ends when 25 leads
// to 26, as the full tutorial does when 23 leads to 24.
bool TTutorialStepMachine::EndsTutorial(TTutorialKind kind, int32_t step)
{
    return kind == TTutorialKind::Full ? step > 23 : step == 11 || step > 25;
}

std::vector<TTutorialOp> TTutorialStepMachine::Page(int32_t step) const
{
    return Ops(TTutorialPages::Page(m_kind, step));
}

std::vector<TTutorialOp> TTutorialStepMachine::Ops(const TTutorialPage& page) const
{
    std::vector<TTutorialOp> ops;
    for (const TPageEntry& entry : page) {
        // Conditions are tested when the page is built, before its operations run, so m_taskLine
        // is still the line of the step before, even if this page sets a new one.
        const bool applies = entry.when == TPageEntry::Always || (entry.when == TPageEntry::Replayed && m_replay) ||
                             (entry.when == TPageEntry::NotReplayed && !m_replay) ||
                             (entry.when == TPageEntry::AfterRowOneTask && m_taskLine == Row(1));
        if (applies)
            ops.push_back(ToOp(entry));
    }
    return ops;
}

TTutorialOp TTutorialStepMachine::ToOp(const TPageEntry& entry) const
{
    Op op = Make(entry.kind, entry.line);
    op.block = entry.block;
    op.value = entry.value;
    op.depth = entry.depth;
    op.colour = entry.colour;
    op.tag = entry.tag;
    op.options = entry.options;
    op.animation = entry.animation;
    op.text = TTutorialTexts::Join(entry.texts);
    return op;
}

std::shared_ptr<TBoardRow> TTutorialStepMachine::ResolveLine(const TTutorialLine& line) const
{
    // The alias is replaced only once, and whatever is not kRow then counts as a column. The
    // stored task and second lines must therefore name a real row or column.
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

// The machine's state, and the board for SetLineMask, change before the stage is told, so anything
// the stage asks or calls back during Perform meets the new state.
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
    m_stage.Perform(op);
}

void TTutorialStepMachine::Start()
{
    if (m_board)
        RunStep(false);
}

void TTutorialStepMachine::Entered()
{
    if (m_kind != TTutorialKind::TwoPart)
        return;
    // The first page of the second part ends once its board is on screen.
    std::vector<TTutorialOp> ops;
    if (m_step == 12)
        ops = Ops(TTutorialPages::SecondPartOnScreen());
    // Added last, so the continue button appears only after the rest of the page has been
    // performed.
    ops.push_back(Make(Op::ShowNext));
    Queue(ops);
}

void TTutorialStepMachine::Queue(const std::vector<TTutorialOp>& ops)
{
    // Each entry holds its own copy of the operation, as it may run from Resume long after the
    // caller's list is gone.
    for (const TTutorialOp& op : ops)
        m_queued.emplace_back([this, op] { Execute(op); });
    RunQueued();
}

void TTutorialStepMachine::RunQueued()
{
    // An operation may run frames of the board's own; the screen's call to go on waits for this loop.
    const GFX::TReentryGuard guard(m_runningQueued);
    if (!guard.Entered())
        return;
    // IsShowing is asked again before each entry, since the one just run may have started
    // something that takes time.
    while (!m_queued.empty() && !m_stage.IsShowing()) {
        const std::function<void()> next = std::move(m_queued.front());
        m_queued.pop_front();
        // What it queues in turn (a step's page) comes before what waited behind it, as in a call:
        // a step run late must not let the operations queued after it overtake its page.
        std::deque<std::function<void()>> behind = std::exchange(m_queued, {});
        next();
        // If a late RunStep is queued ahead of X, the order becomes its page, its EndStep, then X.
        std::move(behind.begin(), behind.end(), std::back_inserter(m_queued));
    }
}

void TTutorialStepMachine::Resume()
{
    RunQueued();
}

void TTutorialStepMachine::RunStep(bool advance)
{
    if (m_finished)
        return;
    // The screen is still showing what came before: the step follows it.
    if (!m_queued.empty()) {
        m_queued.emplace_back([this, advance] { RunStep(advance); });
        return;
    }
    Do(Make(Op::Lock));
    // Stays set until the queued EndStep runs, which can be frames later if the page has to wait.
    m_stepRunning = true;
    // The next step is chosen here and not when the step was asked for, so a deferred call still
    // counts mistakes made meanwhile.
    if (advance)
        m_step = NextStep(m_kind, m_step, m_mistakeMade);
    Do(Make(Op::FadeNextHighlight));
    // Step 9 of the two-part tutorial keeps the outline of the column drawn at step 8.
    if (!(m_kind == TTutorialKind::TwoPart && m_step == 9))
        Do(Make(Op::ClearHighlights));
    if (EndsTutorial(m_kind, m_step)) {
        Finish();
        return;
    }
    for (const TTutorialOp& op : Page(m_step))
        m_queued.emplace_back([this, op] { Execute(op); });
    m_queued.emplace_back([this] { EndStep(); });
    RunQueued();
}

void TTutorialStepMachine::EndStep()
{
    Op label = Make(Op::SetStepLabel);
    label.text = "step: " + IntToString(m_step);
    Do(label);
    m_stepRunning = false;
    m_nextPressed = false;
}

// The part follows from the current step, so skipping at step 5 reports FirstPart just as reaching
// 11 does.
void TTutorialStepMachine::Finish()
{
    TTutorialFinish::TWhich which = TTutorialFinish::TWhich::Full;
    if (m_kind == TTutorialKind::TwoPart)
        which = m_step < 12 ? TTutorialFinish::TWhich::FirstPart : TTutorialFinish::TWhich::SecondPart;
    Do(Value(Op::Finish, int64_t(which)));
}

// Returns whether the press was taken. Further presses are refused until EndStep clears
// m_nextPressed, so a double click cannot pass over a step.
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
        done = m_board && m_board->GetCurrentTool() == 0;
    } else {
        const auto line = ResolveLine(m_taskLine);
        if (!line)
            return;
        const bool gemsFound = line->AllUnmarkedAreEmpty();
        const bool trapsSmashed = line->AllUnmarkedAreGems();
        // A task kind other than these two needs both tests to hold.
        done = m_taskKind == ttUncoverGems  ? gemsFound
               : m_taskKind == ttSmashTraps ? trapsSmashed
                                            : gemsFound && trapsSmashed;
    }
    if (done)
        RunStep(true);
}

bool TTutorialStepMachine::OnTimer(int32_t id)
{
    // Polled on each timer call whatever its id, so that taking the hammer is noticed although it
    // is no move on a field. This may already start another step, so the code below reads m_step
    // and m_stepRunning afterwards.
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
        // A demonstration now would change the task line in the middle of the page's own
        // operations.
        if (m_stepRunning)
            return false;
        Demonstrate();
        return false;
    }
    return true;
}

void TTutorialStepMachine::Demonstrate()
{
    const auto& table = Demonstrations();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const TDemonstration& demonstration = table[i];
        if (m_step != (m_kind == TTutorialKind::TwoPart ? demonstration.twoPartStep : demonstration.fullStep))
            continue;
        int32_t& counter = m_counters.next[i];
        const uint32_t mask = demonstration.masks[std::size_t(counter) % demonstration.masks.size()];
        // Wraps at the number of masks: with 3 and 6 the counter goes 0, 1, 0, so each call shows
        // the other picture.
        counter = int32_t((std::size_t(counter) + 1) % demonstration.masks.size());
        // The old outlines go first and the new ones come last, so they are drawn for the line's
        // new content.
        Do(Make(Op::ClearHighlights));
        Do(Value(Op::SetLineMask, mask, {TTutorialLine::kTask, 0}));
        Do(Make(Op::RevealLine, {TTutorialLine::kTask, 0}));
        Do(Block({TTutorialLine::kTask, 0}, 1, kColourA, 304, "hintanim1"));
        if (demonstration.secondBlock)
            Do(Block({TTutorialLine::kTask, 0}, 3, kColourB, 305, "hintanim1", {false, false, true, false}));
        return;
    }
}

// The text is updated before the task is checked, because a finished task starts the next step,
// whose page may set a text of its own.
void TTutorialStepMachine::AnswerCorrectMove()
{
    if (m_popupOpen)
        Do(Make(Op::CloseMistakeHint));
    if (const auto line = ResolveLine(m_taskLine))
        if (auto text = TTutorialMistakes::UpdateActionLine(m_text, m_taskKind, *line)) {
            Op op = Make(Op::SetText);
            op.text = std::move(*text);
            Do(op);
        }
    CheckTaskDone();
}

void TTutorialStepMachine::OnGemUncovered(TBoardField&)
{
    AnswerCorrectMove();
}

void TTutorialStepMachine::OnTrapSmashed(TBoardField&)
{
    AnswerCorrectMove();
}

// The operation carries a bare pointer to the field, so the field must outlive the note. Without
// an answer nothing is shown, though the callers have already recorded the mistake.
void TTutorialStepMachine::AnswerMistake(TBoardField& field, const std::optional<TTutorialMistakes::TAnswer>& answer)
{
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

// Covering the field again undoes the wrong move, so the player can still solve it. The mistake
// also opens the extra pages in NextStep. The board is dereferenced unchecked here, so it must
// exist.
void TTutorialStepMachine::OnGemSmashed(TBoardField& field)
{
    m_mistakeMade = true;
    field.SetMark(TFieldMark::Covered);
    AnswerMistake(field, TTutorialMistakes::GemSmashed(m_kind, m_step, field, *m_board));
}

void TTutorialStepMachine::OnTrapTriggered(TBoardField& field)
{
    m_mistakeMade = true;
    field.SetMark(TFieldMark::Covered);
    AnswerMistake(field, TTutorialMistakes::TrapTriggered(m_kind, m_step, field, *m_board));
}

// Shows a note but leaves m_mistakeMade alone, so such a click does not bring up the extra pages.
void TTutorialStepMachine::OnSolvedFieldClicked(TBoardField& field)
{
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

// Only one lock state is saved, so each opening needs its ResumeFromMenu before the next; a second
// opening would save the menu's own lock.
void TTutorialStepMachine::OpenMenu()
{
    m_savedLock = m_locked;
    m_locked = true;
}

void TTutorialStepMachine::ResumeFromMenu()
{
    m_locked = m_savedLock;
}

// Applies only while the board is locked; unlocked, the player has a move to make there. The delay
// must be exceeded, not just reached.
bool TTutorialStepMachine::ShouldHighlightNext(int64_t millisecondsSinceStart, bool nextFullyVisible) const
{
    return m_locked && nextFullyVisible && millisecondsSinceStart > kNextHighlightDelayMs;
}

} // namespace NoNo
