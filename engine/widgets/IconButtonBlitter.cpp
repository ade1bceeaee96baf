/*
 * Swaps a button's picture as its state changes and turns pointer events into sounds and signals.
 * The constructor connects the mouse handlers to the button and, for movement, to the root as
 * well. Both handlers ask IsHit, which tests against GetHitRect, before they act. State changes
 * run through SetButtonState, which plays a clone and leaves the stored images as they are.
 */
#include "engine/widgets/IconButtonBlitter.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Exceptions.h"

namespace GFX {

void PlayWidgetSound(const std::string& name)
{
    if (name.empty())
        return;
    if (TSoundPlayer* player = TSoundPlayer::GetSingleton())
        player->PlaySample(name, 100, 100, false);
}

TIconButtonBlitter::TIconButtonBlitter(TCompositeBlitter* parent, int32_t depth,
                                       std::unique_ptr<TBlitMotor> initialMotor,
                                       std::unique_ptr<TBlitAnimator> normalImage, THotspot hotspot)
    : TDIBBlitter(parent, depth, std::move(initialMotor), std::move(normalImage), hotspot),
      m_clickSignal(std::make_shared<TWidgetEventSignal>()), m_enterSignal(std::make_shared<TWidgetEventSignal>()),
      m_exitSignal(std::make_shared<TWidgetEventSignal>())
{
    // The animator the base now plays is the one handed in; the state keeps its own copy.
    m_stateImages[ButtonState::Normal] = GetAnimatorContainer().GetFrontAnimator()->Clone();
    // Needs the normal image stored first, because SetButtonState falls back to it without a null
    // check.
    SetButtonState(ButtonState::Normal);

    auto onMove = [this](TUserInteractionEvent& event) { OnMouseMove(event); };
    ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& event) { OnMouseDown(event); }, kWidgetHandlerPriority);
    ConnectInteraction(this, MouseMove, onMove, kWidgetHandlerPriority);
    // Leaving is only seen from the root: the button's own signal stays silent off the button.
    if (TBlitter* root = GetRoot(); root != this)
        root->ConnectInteraction(this, MouseMove, onMove, kWidgetHandlerPriority);
}

TIconButtonBlitter::~TIconButtonBlitter() = default;

TMyRect TIconButtonBlitter::GetHitRect() const
{
    if (m_hitRect.width == 0 || m_hitRect.height == 0)
        return TDIBBlitter::GetHitRect();
    if (!m_hitRectMoves)
        return m_hitRect;
    const TMyPoint now = LocalToGlobalPoint(TMyPoint(0, 0), false);
    // Shifts by the distance travelled since the rectangle was given: set at (100, 50) with the
    // button at (90, 40), it lies at (130, 50) once the button stands at (120, 40).
    return OffsetRectBy(m_hitRect, now.x - m_hitAnchor.x, now.y - m_hitAnchor.y);
}

void TIconButtonBlitter::SetMovingHitRect(const TMyRect& rect)
{
    m_hitRect = rect;
    m_hitAnchor = LocalToGlobalPoint(TMyPoint(0, 0), false);
    m_hitRectMoves = true;
}

void TIconButtonBlitter::SetButtonState(int32_t state)
{
    m_buttonState = state;
    // The range is tested before the index is used. An unknown state such as 7 is still stored
    // above, but shows the normal image.
    const bool known = state >= 0 && state < ButtonState::Count && m_stateImages[std::size_t(state)];
    const TBlitAnimator& image = *m_stateImages[known ? std::size_t(state) : std::size_t(ButtonState::Normal)];
    std::unique_ptr<TBlitAnimator> shown = image.Clone();
    shown->Restart(TMyTime::Now());
    AddTIFUser(std::move(shown));
}

void TIconButtonBlitter::SetStateImage(int32_t state, std::shared_ptr<TBlitAnimator> image)
{
    if (state < 0 || state >= ButtonState::Count || !image)
        return;
    m_stateImages[std::size_t(state)] = std::move(image);
    // A new mouse-down image waits for the next SetButtonState call, even if that state is
    // current.
    if (state == m_buttonState && state != ButtonState::MouseDown)
        SetButtonState(state);
}

std::shared_ptr<TConnection> TIconButtonBlitter::ConnectClicked(TTrackableListener* listener,
                                                                TWidgetEventHandler handler)
{
    return m_clickSignal->Connect(listener, std::move(handler));
}

bool TIconButtonBlitter::IsHit(const TUserInteractionEvent& event) const
{
    return RectsOverlap(TMyRect(event.position, 1, 1), GetHitRect()) && IsVisible() && !IsObsolete() &&
           GetAlpha() != 0.0f;
}

void TIconButtonBlitter::OnMouseDown(TUserInteractionEvent& event)
{
    if (!IsHit(event) || event.source != this || m_buttonState == ButtonState::Disabled)
        return;
    PlayWidgetSound(m_clickSound);
    // Held: a listener may delete the button.
    const std::shared_ptr<TWidgetEventSignal> signal = m_clickSignal;
    // Copied because the listeners receive it by reference and the button may be gone before the
    // last one returns. No member is touched after the emit.
    const std::string tag = GetTag();
    signal->Emit(event, tag);
    throw EventProcessingAbortException();
}

void TIconButtonBlitter::OnMouseMove(TUserInteractionEvent& event)
{
    if (IsHit(event)) {
        // Entering counts only from these two states, so further moves inside neither repeat the
        // sound nor restart the image. The source test drops the same handler's call through the
        // root.
        if ((m_buttonState == ButtonState::Normal || m_buttonState == ButtonState::Exited) && event.source == this) {
            PlayWidgetSound(m_mouseEnterSound);
            // Set before the signal goes out, so a state chosen by a listener is not overwritten.
            SetButtonState(ButtonState::Entered);
            const std::shared_ptr<TWidgetEventSignal> signal = m_enterSignal;
            signal->Emit(event, GetTag());
        }
    } else if (m_buttonState == ButtonState::Entered && event.source == GetRoot()) {
        // The button stays in Exited, not Normal, until it is entered again or given another
        // state.
        SetButtonState(ButtonState::Exited);
        const std::shared_ptr<TWidgetEventSignal> signal = m_exitSignal;
        signal->Emit(event, GetTag());
    }
}

} // namespace GFX
