/*
 * Shows a tooltip after a hover delay and hides it again once the pointer has left. Mouse handlers
 * only record the state and the time of entry; CheckHover compares that time with the clock on
 * each frame tick and starts the fade-in. Leaving or disabling goes through HidePopup instead.
 * Alpha is read from this image but changed on the area GetFadedArea returns, so the image has to
 * follow its parent's alpha.
 */
#include "engine/widgets/ToolTipDIBBlitter.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/Exceptions.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/WidgetHost.h"

namespace GFX {

TToolTipDIBBlitter::TToolTipDIBBlitter(TCompositeBlitter* parent, std::unique_ptr<TBlitMotor> initialMotor,
                                       std::unique_ptr<TBlitAnimator> popupImage, THotspot hotspot)
    : TDIBBlitter(parent, 2, std::move(initialMotor), std::move(popupImage), hotspot), m_hoverStart(TMyTime::Now()),
      m_clickSignal(std::make_shared<TWidgetEventSignal>()), m_enterSignal(std::make_shared<TWidgetEventSignal>()),
      m_exitSignal(std::make_shared<TWidgetEventSignal>())
{
    // The normal image is the fallback for states without one of their own, and PlayStateImage
    // clones it without a null check. It must stay set, which is why SetNormalImage ignores null.
    m_stateImages[ButtonState::Normal] = GetAnimatorContainer().GetFrontAnimator()->Clone();

    auto onMove = [this](TUserInteractionEvent& event) { OnMouseMove(event); };
    ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& event) { OnMouseDown(event); }, kWidgetHandlerPriority);
    ConnectInteraction(this, MouseMove, onMove, kWidgetHandlerPriority);
    // OnMouseMove accepts an exit only from an event whose source is the root, so moves are heard
    // there too. A popup that is its own root is already connected above.
    if (TBlitter* root = GetRoot(); root != this)
        root->ConnectInteraction(this, MouseMove, onMove, kWidgetHandlerPriority);
    if (IWidgetHost* host = TService<IWidgetHost>::Get())
        host->ConnectFrameListener(this, [this] { CheckHover(); });
}

TToolTipDIBBlitter::~TToolTipDIBBlitter() = default;

TMyRect TToolTipDIBBlitter::GetHoverArea() const
{
    // One zero side is enough to count as unset.
    if (m_hoverRect.width != 0 && m_hoverRect.height != 0)
        return m_hoverRect;
    return GetHitRect();
}

void TToolTipDIBBlitter::SetHoverState(int32_t state)
{
    if (state == ButtonState::MouseDown)
        return;
    // Tests the state being left, so it must come before the assignment below.
    if (state == ButtonState::Entered && m_state != ButtonState::Disabled)
        m_hoverStart = TMyTime::Now();
    if (state == ButtonState::Disabled || state == ButtonState::Exited)
        HidePopup();
    m_state = state;
    PlayStateImage(state);
}

void TToolTipDIBBlitter::ShowNormalState()
{
    // From this state the next move over the hover area counts as a new entry, even if the pointer
    // never left.
    m_state = ButtonState::Normal;
    PlayStateImage(ButtonState::Normal);
}

void TToolTipDIBBlitter::SetNormalImage(std::shared_ptr<TBlitAnimator> image)
{
    if (image)
        m_stateImages[ButtonState::Normal] = std::move(image);
}

void TToolTipDIBBlitter::PlayStateImage(int32_t state)
{
    // The range is checked first, so an unknown number never indexes the array.
    const bool known = state >= 0 && state < ButtonState::Count && m_stateImages[std::size_t(state)];
    // AddTIFUser takes the animator over, so it gets a clone and the stored image can be played
    // again.
    std::unique_ptr<TBlitAnimator> shown =
        m_stateImages[known ? std::size_t(state) : std::size_t(ButtonState::Normal)]->Clone();
    shown->Restart(TMyTime::Now());
    AddTIFUser(std::move(shown));
}

TBlitter& TToolTipDIBBlitter::GetFadedArea()
{
    if (TCompositeBlitter* area = GetParent())
        return *area;
    return *this;
}

void TToolTipDIBBlitter::HidePopup()
{
    // After a call at 0 ms the popup stays until 1500 ms and is gone at 1675 ms. The ease runs
    // backwards, from shown to hidden.
    if (GetAlpha() > 0.0f) {
        const TMyTime start = TMyTime::PlusMilliseconds(TMyTime::Now(), kFadeOutDelayMilliseconds);
        GetFadedArea().SetAlphaFader(
            std::make_unique<TEaseInOutTIF>(start, TMyTime::PlusMilliseconds(start, kFadeOutMilliseconds),
                                            TEaseInOutTIF::kEaseOut, RepeatMode::PlayOnceBackwards, 0));
    } else {
        GetFadedArea().SetAlpha(0.0f);
    }
}

void TToolTipDIBBlitter::CheckHover()
{
    const TMyTime now = TMyTime::Now();
    if (m_state != ButtonState::Entered)
        return;
    // Exactly 250 ms still counts as waiting, so the frame is requested for 251 ms, the first time
    // that passes this test.
    if (MillisecondsBetween(m_hoverStart, now) <= kHoverMilliseconds) {
        // A resting host would otherwise only look again at the next input.
        if (IWidgetHost* host = TService<IWidgetHost>::Get())
            host->RequestFrameBy(TMyTime::PlusMilliseconds(m_hoverStart, kHoverMilliseconds + 1));
        return;
    }
    if (IsVisible() && !IsObsolete() && GetAlpha() > 0.0f)
        return;
    // A fader that has played out stays attached to the image; only a running one still decides
    // the alpha. Treating a finished one as busy would let the popup show once and never again.
    if (const TTimeIntervalFactorizer* fader = GetAlphaFader(); fader != nullptr && fader->IsRunning(now))
        return;
    // Reached once per showing: on later ticks the running fader or the visible alpha returns
    // earlier. The sound is due 150 ms into the 175 ms fade.
    if (TSoundPlayer* player = TSoundPlayer::GetSingleton(); player != nullptr && !m_popupSound.empty())
        player->ScheduleSample(m_popupSound, TMyTime::PlusMilliseconds(now, kPopupSoundDelayMilliseconds), 100,
                               kPopupSoundVolume, false);
    GetFadedArea().SetAlphaFader(std::make_unique<TEaseInOutTIF>(
        now, TMyTime::PlusMilliseconds(now, kFadeInMilliseconds), TEaseInOutTIF::kEaseIn, RepeatMode::PlayOnce, 0));
}

bool TToolTipDIBBlitter::IsPointerOver(const TUserInteractionEvent& event) const
{
    // The pointer is treated as a one-pixel rectangle so that the overlap test can be used.
    return RectsOverlap(TMyRect(event.position, 1, 1), GetHoverArea());
}

void TToolTipDIBBlitter::OnMouseDown(TUserInteractionEvent& event)
{
    if (!IsPointerOver(event) || m_state == ButtonState::Disabled || event.source != this)
        return;
    // The local copy keeps the signal alive while it emits, even if a handler destroys this
    // tooltip. No member is used after the call.
    const std::shared_ptr<TWidgetEventSignal> signal = m_clickSignal;
    signal->Emit(event, GetTag());
    // Ends the processing of a click the popup has taken. Clicks that fail the test above return
    // normally.
    throw EventProcessingAbortException();
}

void TToolTipDIBBlitter::OnMouseMove(TUserInteractionEvent& event)
{
    if (IsPointerOver(event) && m_state != ButtonState::Disabled) {
        // Moves while already entered change nothing, so the delay counts from entry and small
        // movements inside the area don't restart it.
        if (m_state == ButtonState::Normal || m_state == ButtonState::Exited) {
            // Coming back while the popup still shows cancels its pending fade-out: it would
            // otherwise fade away under the pointer and pop up again a moment later.
            if (GetAlpha() > 0.0f && GetAlphaFader() != nullptr)
                GetFadedArea().SetAlpha(1.0f);
            m_hoverStart = TMyTime::Now();
            m_state = ButtonState::Entered;
            PlayStateImage(m_state);
            const std::shared_ptr<TWidgetEventSignal> signal = m_enterSignal;
            signal->Emit(event, GetTag());
        }
    } else if (m_state == ButtonState::Entered && event.source == GetRoot()) {
        HidePopup();
        // The state is set before the signal goes out, so handlers already see the popup as left.
        m_state = ButtonState::Exited;
        PlayStateImage(m_state);
        const std::shared_ptr<TWidgetEventSignal> signal = m_exitSignal;
        signal->Emit(event, GetTag());
    }
}

} // namespace GFX
