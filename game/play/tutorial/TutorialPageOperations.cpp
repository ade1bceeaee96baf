// What the tutorial's page does for each of its operations of the step script: one handler a kind.

#include "game/play/tutorial/TutorialPageOperations.h"

#include <algorithm>
#include <map>

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/tutorial/TutorialScreenElements.h"
#include "game/play/tutorial/TutorialShowing.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;

} // namespace

// Looks the kind up in a table built on the first call and runs its handler. False means that no
// handler is listed, so the caller can tell that the operation is still to be done; a new kind of
// page operation needs an entry here.
bool TTutorialPageOperations::Perform(const TTutorialOp& op)
{
    using THandler = void (TTutorialPageOperations::*)(const TTutorialOp&);
    using T = TTutorialPageOperations;
    // Opposite kinds such as Lock and Unlock share a handler, which reads op.kind to tell them
    // apart.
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
        {Op::SelectHandSilently, &T::SelectHandSilently},
        {Op::RetagMenuAsNext, &T::RetagMenuAsNext},
        {Op::DragStop, &T::StopDrag},
        {Op::ShowMistakeHint, &T::ShowMistakeHint},
        {Op::CloseMistakeHint, &T::CloseMistakeHintOp},
        {Op::SetStepLabel, &T::SetStepLabel},
        {Op::FadeNextHighlight, &T::FadeNextHighlight},
        {Op::HighlightHandButton, &T::HighlightToolButton},
        {Op::HighlightHammerButton, &T::HighlightToolButton},
        {Op::Finish, &T::Finish},
    };
    const auto found = handlers.find(op.kind);
    if (found == handlers.end())
        return false;
    (this->*found->second)(op);
    return true;
}

void TTutorialPageOperations::LockBoard(const TTutorialOp& op)
{
    // The board is locked through the game-over state, so Unlock sets that state back to false.
    m_play.SetGameOver(op.kind == Op::Lock);
}

void TTutorialPageOperations::SetManualText(const std::string& text)
{
    if (m_elements.manual != nullptr)
        m_elements.manual->SetText(text);
}

void TTutorialPageOperations::ShowPage(const TTutorialOp& op)
{
    GFX::TBlitter* manual = m_elements.manual;
    // Without a text box or an animation the text is written at once and no sound is played.
    if (manual == nullptr || op.animation == Op::AtOnce) {
        SetManualText(op.text);
        return;
    }
    m_screen.PlayPageSound("appear2.ogg");
    if (op.animation == Op::Replace) {
        // A new subject: the old page fades away before the new one is written.
        m_showing.After(kTextSweepMs, [this] { ShowElement(m_elements.manual, false, kTextFadeMs); });
        // The text is captured by value because the operation may be gone when this runs. The box
        // is read from m_elements at that time, so a replaced element is picked up and a null one
        // is caught in SetManualText and ShowElement.
        m_showing.After(kTextFadeMs, [this, text = op.text] {
            SetManualText(text);
            ShowElement(m_elements.manual, true, kTextFadeMs);
        });
        return;
    }
    // The page goes on: the text grows below what is written, the time the sweep takes to get down.
    const GFX::TMyRect box = manual->GetCurrentRect();
    const int32_t bottom = box.origin.y + box.height;
    const int32_t top = Scaled(150);
    const int32_t span = std::max(1, Scaled(620));
    // The delay grows with the lower edge of the box. Unscaled, an edge at 460 gives (460 - 150) *
    // 500 / 620 = 250 ms; at 150 or higher up it is 0, and from 770 downwards it stays at 500.
    m_showing.After(std::clamp((bottom - top) * 500 / span, 0, 500), [this, text = op.text] { SetManualText(text); });
}

void TTutorialPageOperations::ShowElement(GFX::TBlitter* element, bool shown, int32_t milliseconds)
{
    // An element the screen does not have is null; ignoring it here spares the handlers the check.
    if (element == nullptr)
        return;
    if (shown)
        element->Show(milliseconds);
    else
        element->Hide(milliseconds);
}

void TTutorialPageOperations::EmptyText(const TTutorialOp&)
{
    ShowElement(m_elements.manual, false);
    SetManualText("");
}

void TTutorialPageOperations::ShowManual(const TTutorialOp&)
{
    ShowElement(m_elements.manual, true);
}

void TTutorialPageOperations::ShowNext(const TTutorialOp& op)
{
    ShowElement(m_elements.next, op.kind == Op::ShowNext, kNextFadeMs);
    // The ring is removed outright while the button takes kNextFadeMs to fade, so that it does not
    // outlast the button.
    if (op.kind == Op::HideNext)
        if (GFX::TCompositeBlitter* screen = m_screen.PageStage())
            if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight"))
                ring->MarkObsolete();
}

void TTutorialPageOperations::ShowTools(const TTutorialOp& op)
{
    ShowElement(m_elements.tools, op.kind == Op::ShowTools);
}

void TTutorialPageOperations::SelectHandSilently(const TTutorialOp&)
{
    m_play.SelectTool(kToolHand, true);
}

void TTutorialPageOperations::RetagMenuAsNext(const TTutorialOp&)
{
    // From now on the menu button takes the player on: it is the button the pages show and point out
    // as the next button (it lies in front of the script's own).
    if (m_elements.menu == nullptr)
        return;
    m_elements.menu->SetTag("next");
    // Later ShowNext and HighlightNextButton calls act on the menu button, so a page that shows it
    // as the next button has to list RetagMenuAsNext before ShowNext.
    m_elements.next = m_elements.menu;
}

void TTutorialPageOperations::StopDrag(const TTutorialOp&)
{
    m_play.StopDrag();
}

void TTutorialPageOperations::ShowMistakeHint(const TTutorialOp& op)
{
    m_screen.ShowMistakeNote(op);
}

void TTutorialPageOperations::CloseMistakeHintOp(const TTutorialOp&)
{
    m_screen.CloseMistakeNote();
}

void TTutorialPageOperations::SetStepLabel(const TTutorialOp& op)
{
    if (m_elements.step != nullptr)
        m_elements.step->SetText(op.text);
}

void TTutorialPageOperations::FadeNextHighlight(const TTutorialOp&)
{
    RemoveNextHighlight();
}

void TTutorialPageOperations::HighlightToolButton(const TTutorialOp& op)
{
    if (op.kind == Op::HighlightHandButton)
        PulseHandButton();
    else
        PulseHammerButton();
}

void TTutorialPageOperations::Finish(const TTutorialOp& op)
{
    m_screen.FinishTutorial(TTutorialFinish::TWhich(op.value));
}

void TTutorialPageOperations::HighlightElement(GFX::TBlitter* element, const std::string& tag)
{
    GFX::TCompositeBlitter* screen = m_screen.PageStage();
    // A button that is missing, hidden, obsolete or fully transparent gets no ring, and a ring
    // already there under the tag is left as it is.
    if (screen == nullptr || element == nullptr || !element->IsVisible() || element->IsObsolete() ||
        element->GetAlpha() == 0.0f)
        return;
    // Never two rings on one button.
    if (GFX::TBlitter* old = screen->FindByTag(tag))
        old->MarkObsolete();
    // Brought up to the present first, so that the rectangle read next does not belong to an
    // earlier moment of an animation.
    element->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect rect = element->GetCurrentRect();
    TButtonHighlight::Show(*screen, {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2}, tag);
}

void TTutorialPageOperations::HighlightNextButton()
{
    GFX::TBlitter* next = m_elements.next;
    // The same test as in HighlightElement, made here too so that no sound is heard for a button
    // in a state that gets no ring.
    if (next == nullptr || !next->IsVisible() || next->IsObsolete() || next->GetAlpha() == 0.0f)
        return;
    HighlightElement(next, "nexthighlight");
    m_screen.PlayPageSound("highlightbutton2.ogg");
}

void TTutorialPageOperations::RemoveNextHighlight()
{
    if (GFX::TCompositeBlitter* screen = m_screen.PageStage())
        if (GFX::TBlitter* ring = screen->FindByTag("nexthighlight")) {
            ring->Hide(kNextFadeMs);
            // With its tag cleared, the fading ring is no longer found by tag, so a new ring can
            // appear without cutting the fade short.
            ring->SetTag("");
        }
}

void TTutorialPageOperations::PulseHandButton()
{
    // Hand and hammer share one tag, so a ring on either button replaces the ring on the other.
    HighlightElement(m_elements.hand, "toolhighlight");
}

void TTutorialPageOperations::PulseHammerButton()
{
    HighlightElement(m_elements.hammer, "toolhighlight");
}

} // namespace NoNo
