// What the tutorial screen does for each operation of the step script: one handler a kind.

#include <algorithm>
#include <map>

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/TutorialScreenEffects.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;

GFX::TLineColour LineColour(const TExplainColour& colour)
{
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

// The task line's outline.
constexpr GFX::TLineColour kTaskLineColour{151, 100, 0, 255};

} // namespace

// The table is built on the first call and shared by all instances; it holds only member pointers,
// so it carries no state. Paired kinds such as Lock and Unlock share one handler, which reads
// op.kind again to tell them apart. A kind added to such a pair needs both an entry here and a
// matching test in its handler.
void S13_Tutorial_2_Interactive::Perform(const TTutorialOp& op)
{
    using THandler = void (S13_Tutorial_2_Interactive::*)(const TTutorialOp&);
    using T = S13_Tutorial_2_Interactive;
    // The step script keeps the rest (the task, the second line) for itself.
    static const std::map<Op::TKind, THandler> handlers{
        {Op::Lock, &T::LockBoard},
        {Op::Unlock, &T::LockBoard},
        {Op::SetText, &T::ShowPage},
        {Op::EmptyText, &T::EmptyText},
        {Op::ShowManual, &T::ShowManual},
        {Op::ShowNext, &T::ShowNext},
        {Op::HideNext, &T::ShowNext},
        {Op::ShowTools, &T::ShowTools},
        {Op::HideTools, &T::ShowTools},
        {Op::NewBoard, &T::LoadNewBoard},
        {Op::ReadBoard, &T::ReadBoardFile},
        {Op::SetTaskLine, &T::SetTaskLine},
        {Op::MoveTaskTo, &T::MoveTaskTo},
        {Op::SelectHandSilently, &T::SelectHandSilently},
        {Op::Focus, &T::FocusLine},
        {Op::Unfocus, &T::FocusLine},
        {Op::Outline, &T::OutlineLine},
        {Op::OutlineBlock, &T::OutlineBlock},
        {Op::ClearHighlights, &T::ClearHighlights},
        {Op::MarkLineTraps, &T::ShowLineContent},
        {Op::RevealLine, &T::ShowLineContent},
        {Op::SetLineMask, &T::RedrawLineHint},
        {Op::AllDisplayMode2, &T::ShowAllInPlay},
        {Op::LineDisplayMode2, &T::ShowLineInPlay},
        {Op::EnableLineFields, &T::EnableLineFields},
        {Op::Closing, &T::PlayClosing},
        {Op::RetagMenuAsNext, &T::RetagMenuAsNext},
        {Op::DragStop, &T::StopDrag},
        {Op::FlashHintBlock, &T::FlashHintBlock},
        {Op::ShowMistakeHint, &T::ShowMistakeHint},
        {Op::CloseMistakeHint, &T::CloseMistakeHintOp},
        {Op::SetStepLabel, &T::SetStepLabel},
        {Op::FadeNextHighlight, &T::FadeNextHighlight},
        {Op::HighlightHandButton, &T::HighlightToolButton},
        {Op::HighlightHammerButton, &T::HighlightToolButton},
        {Op::Finish, &T::Finish},
    };
    const auto found = handlers.find(op.kind);
    // A kind without a handler ends here, before the board is asked whether it plays, so it never
    // makes the script wait.
    if (found == handlers.end())
        return;
    (this->*found->second)(op);
    // What the operation set the board playing (a focus, a closing sweep, a board coming in) plays to
    // its end before the script goes on.
    if (TBoardView(GetBoard()).IsPlaying())
        AfterBoardPlayed({});
}

// The lock is the play's game-over flag. The tutorial menu uses the same flag: it saves the value
// on opening, sets it to true, and puts the saved value back on closing, so a lock changed in
// between would be overwritten.
void S13_Tutorial_2_Interactive::LockBoard(const TTutorialOp& op)
{
    GetPlay().SetGameOver(op.kind == Op::Lock);
}

void S13_Tutorial_2_Interactive::SetManualText(const std::string& text)
{
    if (m_elements.manual != nullptr)
        m_elements.manual->SetText(text);
}

// Writes the page in one of three ways: at once, as a replacement that fades out and in, or as a
// continuation whose text is set after a delay. The last two queue their work on m_showing, so the
// operation returns before the new text stands.
void S13_Tutorial_2_Interactive::ShowPage(const TTutorialOp& op)
{
    GFX::TBlitter* manual = m_elements.manual;
    // This path queues nothing on m_showing, so the text is already set when the handler returns.
    if (manual == nullptr || op.animation == Op::AtOnce) {
        SetManualText(op.text);
        return;
    }
    PlaySound("appear2.ogg");
    if (op.animation == Op::Replace) {
        // A new subject: the old page fades away before the new one is written.
        m_showing.After(kTextSweepMs, [this] { ShowElement(m_elements.manual, false, kTextFadeMs); });
        // The text is copied into the step because op is only a reference and need not exist any
        // more when the step runs.
        m_showing.After(kTextFadeMs, [this, text = op.text] {
            SetManualText(text);
            ShowElement(m_elements.manual, true, kTextFadeMs);
        });
        return;
    }
    // The page goes on: the text grows below what is written, the time the sweep takes to get down.
    const GFX::TMyRect box = manual->GetCurrentRect();
    // The delay grows with how far down the written text reaches. Where Scaled leaves its argument
    // unchanged, a box ending at 460 gives (460 - 150) * 500 / 620 = 250 ms; one ending at 150 or
    // higher up gives 0, and one ending at 770 or lower gives the full 500. The multiplication
    // comes first because integer division would otherwise drop the fraction, and the lower bound
    // of 1 on span rules out a division by zero.
    const int32_t bottom = box.origin.y + box.height;
    const int32_t top = Scaled(150);
    const int32_t span = std::max(1, Scaled(620));
    m_showing.After(std::clamp((bottom - top) * 500 / span, 0, 500), [this, text = op.text] { SetManualText(text); });
}

// A null element is accepted, so the handlers can pass their screen elements on without testing
// them first.
void S13_Tutorial_2_Interactive::ShowElement(GFX::TBlitter* element, bool shown, int32_t milliseconds)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show(milliseconds);
    else
        element->Hide(milliseconds);
}

// Hides the page and empties it straight away, without a step on m_showing. ShowManual brings the
// element back but writes no text of its own.
void S13_Tutorial_2_Interactive::EmptyText(const TTutorialOp&)
{
    ShowElement(m_elements.manual, false);
    SetManualText("");
}

void S13_Tutorial_2_Interactive::ShowManual(const TTutorialOp&)
{
    ShowElement(m_elements.manual, true);
}

void S13_Tutorial_2_Interactive::ShowNext(const TTutorialOp& op)
{
    ShowElement(m_elements.next, op.kind == Op::ShowNext, kNextFadeMs);
    // Hiding the button drops its ring at once, since a ring must not stay around a button that is
    // going. RemoveNextHighlight is the gentler way, which lets the ring fade.
    if (op.kind == Op::HideNext)
        if (GFX::TCompositeBlitter* screen = GetScreen())
            if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight"))
                ring->MarkObsolete();
}

void S13_Tutorial_2_Interactive::ShowTools(const TTutorialOp& op)
{
    ShowElement(m_elements.tools, op.kind == Op::ShowTools);
}

// The operation's general fields get their meaning here: tag is the level file, value the closing
// and depth the entry animation.
void S13_Tutorial_2_Interactive::LoadNewBoard(const TTutorialOp& op)
{
    NewBoard(op.tag, int32_t(op.value), op.depth);
}

void S13_Tutorial_2_Interactive::ReadBoardFile(const TTutorialOp& op)
{
    ReadBoard(op.tag);
}

// Only remembers the line and changes nothing on the board. MoveTaskTo later greys out what is
// stored here; a line that does not resolve is stored as null, and then nothing is greyed.
void S13_Tutorial_2_Interactive::SetTaskLine(const TTutorialOp& op)
{
    m_shownTaskLine = m_machine->ResolveLine(op.line);
}

// Each wait counts from the step before it. A line of five fields switches its first field at 0
// ms, the others 41 ms apart, and the row itself after another 41 ms, 205 ms in all. The steps
// hold shared pointers, so the row and its fields live until the last step has run.
void S13_Tutorial_2_Interactive::RippleLine(const std::shared_ptr<TBoardRow>& row, bool disabled)
{
    constexpr int32_t kFieldMs = 41;
    int32_t wait = 0;
    for (const std::shared_ptr<TBoardField>& field : row->GetFields()) {
        m_showing.After(wait, [field, disabled] { field->SetDisabled(disabled); });
        wait = kFieldMs;
    }
    // The line's hint goes and comes with its fields, once the last of them has had its time.
    m_showing.After(wait, [row, disabled] { row->SetFieldsDisabled(nullptr, disabled); });
}

void S13_Tutorial_2_Interactive::MoveTaskTo(const TTutorialOp& op)
{
    // The player works on the new task line only: the old line greys out field by field, the new one
    // lights up the same way.
    const std::shared_ptr<TBoardRow> next = m_machine->ResolveLine(op.line);
    // When the task stays on the same line, it is not greyed out first, but it still runs through
    // the lighting up below.
    if (m_shownTaskLine && m_shownTaskLine != next)
        RippleLine(m_shownTaskLine, true);
    if (next)
        RippleLine(next, false);
    // This is stored at once, while the ripples are still queued. If the new line did not resolve,
    // the old one greys out and no task line is remembered.
    m_shownTaskLine = next;
}

void S13_Tutorial_2_Interactive::SelectHandSilently(const TTutorialOp&)
{
    GetPlay().SelectTool(kToolHand, true);
}

// Unfocus needs no line. A focus on a line that does not resolve leaves the hints as they are.
void S13_Tutorial_2_Interactive::FocusLine(const TTutorialOp& op)
{
    if (op.kind == Op::Unfocus)
        TBoardView(GetBoard()).PlayHintsVisible(false, nullptr, nullptr);
    else if (auto focused = m_machine->ResolveLine(op.line))
        TBoardView(GetBoard()).PlayHintsVisible(true, focused.get(), nullptr);
}

void S13_Tutorial_2_Interactive::OutlineLine(const TTutorialOp& op)
{
    if (auto outlined = m_machine->ResolveLine(op.line))
        TTutorialScreenEffects::OutlineLine(m_layer, *outlined, kTaskLineColour, 1.0f);
}

void S13_Tutorial_2_Interactive::OutlineBlock(const TTutorialOp& op)
{
    const auto outlined = m_machine->ResolveLine(op.line);
    // The tests run from left to right, so the hint is touched only once the line is known to
    // exist. A negative block turns into a huge unsigned number and fails the range test like any
    // index past the end: with three blocks, only 0 to 2 pass.
    if (!outlined || !outlined->GetHint() || std::size_t(op.block) >= outlined->GetHint()->GetBlockCount() ||
        m_layer == nullptr)
        return;
    AnimateRowHighlight(*outlined->GetHint()->GetBlock(std::size_t(op.block)), m_layer, op.depth, op.options[0],
                        op.options[1], LineColour(op.colour), op.tag, op.options[2], op.options[3]);
}

void S13_Tutorial_2_Interactive::ClearHighlights(const TTutorialOp&)
{
    TTutorialScreenEffects::ClearLayer(m_layer);
}

// Serves both MarkLineTraps and RevealLine; the flag passed on is true for RevealLine alone.
void S13_Tutorial_2_Interactive::ShowLineContent(const TTutorialOp& op)
{
    if (auto line = m_machine->ResolveLine(op.line))
        TTutorialScreenEffects::ShowLineContent(*line, op.kind == Op::RevealLine);
}

// Acts only where the hint already has a visual and the board has a parent blitter to hold the new
// one; otherwise there is nothing on screen to replace.
void S13_Tutorial_2_Interactive::RedrawLineHint(const TTutorialOp& op)
{
    // The hint's blocks were made anew: its numbers are shown anew with them.
    if (auto changed = m_machine->ResolveLine(op.line); changed && changed->GetHint() &&
                                                        Sprite(*changed->GetHint()).GetBlitter() != nullptr &&
                                                        TBoardView(GetBoard()).GetParentBlitter() != nullptr)
        RecreateHintVisual(*changed, TBoardView(GetBoard()).GetParentBlitter());
}

void S13_Tutorial_2_Interactive::ShowAllInPlay(const TTutorialOp&)
{
    GetBoard().SetFieldsDisplayMode(kDisplayPlay);
}

void S13_Tutorial_2_Interactive::ShowLineInPlay(const TTutorialOp& op)
{
    if (auto shown = m_machine->ResolveLine(op.line))
        shown->SetFieldsDisplayMode2();
}

// Enables the whole line in one call, the same one that ends RippleLine, without going field by
// field.
void S13_Tutorial_2_Interactive::EnableLineFields(const TTutorialOp& op)
{
    if (auto enabled = m_machine->ResolveLine(op.line))
        enabled->SetFieldsDisabled(nullptr, false);
}

// Here depth is a plain yes or no, unlike in LoadNewBoard, where it is a number handed on. If the
// sweep leaves the board playing, Perform makes the script wait for its end.
void S13_Tutorial_2_Interactive::PlayClosing(const TTutorialOp& op)
{
    if (GetScreen() != nullptr && TBoardView(GetBoard()).GetParentBlitter() != nullptr)
        TBoardView(GetBoard()).PlayChangeSequence(int32_t(op.value), op.depth != 0, true);
}

void S13_Tutorial_2_Interactive::RetagMenuAsNext(const TTutorialOp&)
{
    // From now on the menu button takes the player on: it is the button the pages show and point out
    // as the next button (it lies in front of the script's own).
    if (m_elements.menu == nullptr)
        return;
    m_elements.menu->SetTag("next");
    // Both pointers now name the same button, so a later HideNext hides the menu button itself,
    // and HighlightNextButton puts its ring around it.
    m_elements.next = m_elements.menu;
}

void S13_Tutorial_2_Interactive::StopDrag(const TTutorialOp&)
{
    GetPlay().StopDrag();
}

void S13_Tutorial_2_Interactive::FlashHintBlock(const TTutorialOp& op)
{
    if (op.hintBlock != nullptr && GetScreen() != nullptr)
        ShowTutorialHighlight(Sprite(*op.hintBlock), GetScreen(), int32_t(op.value));
}

// Gives CloseMistakeHint, which takes no operation, the signature the handler table requires.
void S13_Tutorial_2_Interactive::CloseMistakeHintOp(const TTutorialOp&)
{
    CloseMistakeHint();
}

void S13_Tutorial_2_Interactive::SetStepLabel(const TTutorialOp& op)
{
    if (m_elements.step != nullptr)
        m_elements.step->SetText(op.text);
}

void S13_Tutorial_2_Interactive::FadeNextHighlight(const TTutorialOp&)
{
    RemoveNextHighlight();
}

void S13_Tutorial_2_Interactive::HighlightToolButton(const TTutorialOp& op)
{
    if (op.kind == Op::HighlightHandButton)
        PulseHandButton();
    else
        PulseHammerButton();
}

void S13_Tutorial_2_Interactive::Finish(const TTutorialOp& op)
{
    FinishTutorial(TTutorialFinish::TWhich(op.value));
}

// Puts a ring around the middle of a button. An element that is missing, hidden, obsolete or fully
// transparent gets none, and a ring already shown under the tag is then left alone.
void S13_Tutorial_2_Interactive::HighlightElement(GFX::TBlitter* element, const std::string& tag)
{
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr || element == nullptr || !element->IsVisible() || element->IsObsolete() ||
        element->GetAlpha() == 0.0f)
        return;
    // Never two rings on one button.
    if (GFX::TBlitter* old = screen->FindByTag(tag))
        old->MarkObsolete();
    // Brings the element's own animation up to the present before it is measured, so that the ring
    // is centred where the button is now.
    element->AdvanceTo(GFX::TMyTime::Now(), false);
    // The ring is placed by its centre: a button at (100, 40) measuring 60 by 30 gives (130, 55).
    const GFX::TMyRect rect = element->GetCurrentRect();
    TButtonHighlight::Show(*screen, {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2}, tag);
}

void S13_Tutorial_2_Interactive::HighlightNextButton()
{
    GFX::TBlitter* next = m_elements.next;
    // HighlightElement makes the same test but does not report the result, so it is repeated here
    // to keep the sound from playing for a button that gets no ring.
    if (next == nullptr || !next->IsVisible() || next->IsObsolete() || next->GetAlpha() == 0.0f)
        return;
    HighlightElement(next, "nexthighlight");
    PlaySound("highlightbutton2.ogg");
}

void S13_Tutorial_2_Interactive::RemoveNextHighlight()
{
    if (GFX::TCompositeBlitter* screen = GetScreen())
        if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight")) {
            ring->Hide(kNextFadeMs);
            // Without its tag the fading ring is no longer found as the current one: a new ring
            // can appear while it fades without cutting it short, and a second call does not start
            // its fade again.
            ring->SetTag("");
        }
}

// Both tool buttons use one tag, so a ring on the hand replaces one on the hammer and the other
// way round.
void S13_Tutorial_2_Interactive::PulseHandButton()
{
    HighlightElement(m_elements.hand, "toolhighlight");
}

void S13_Tutorial_2_Interactive::PulseHammerButton()
{
    HighlightElement(m_elements.hammer, "toolhighlight");
}

} // namespace NoNo
