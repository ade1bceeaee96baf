/*
 * Converts between a pointer position on a track and a value, in both directions. A press on the
 * knob starts a drag, and moves are then turned into values until the button is released or the
 * pointer leaves the window. These later events are taken from the root blitter, so the drag goes
 * on when the pointer slips off the knob. Dragging and outside callers both go through SetValue,
 * which stores the value, moves the knob and optionally reports it.
 */
#include "engine/widgets/SliderBlitter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Exceptions.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/WidgetHost.h"

namespace GFX {

namespace {

// The knob takes ownership of what it shows, so it gets a copy and the slider keeps its two images
// for the next change of look.
std::unique_ptr<TBlitAnimator> CloneStartedAt(const TBlitAnimator& image, const TMyTime& time)
{
    std::unique_ptr<TBlitAnimator> clone = image.Clone();
    clone->Restart(time);
    return clone;
}

} // namespace

TSliderBlitter::TSliderBlitter(const TMyPoint& position, TCompositeBlitter* parent, int32_t depth,
                               std::unique_ptr<TBlitAnimator> backgroundImage,
                               std::unique_ptr<TBlitAnimator> passiveKnobImage,
                               std::unique_ptr<TBlitAnimator> activeKnobImage, int32_t borderDistance)
    : TCompositeBlitter(parent, depth, std::make_unique<TStandingMotor>(position)),
      m_passiveKnobImage(std::move(passiveKnobImage)), m_activeKnobImage(std::move(activeKnobImage))
{
    // Both images are dereferenced later without a further test.
    if (!m_passiveKnobImage || !m_activeKnobImage)
        throw std::invalid_argument("TSliderBlitter needs a passive and an active knob image");
    m_background = new TDIBBlitter(this, 2, std::make_unique<TStandingMotor>(TMyPoint(0, 0)),
                                   std::move(backgroundImage), THotspot::TopLeft);
    // The order matters from here: the background is advanced before it is measured for the track,
    // and the track must exist before CreateKnobMotor places the knob on it.
    m_background->AdvanceTo(TMyTime::Now(), false);
    SetBorderDistance(borderDistance);

    m_knob =
        new TDIBBlitter(this, 1, CreateKnobMotor(), CloneStartedAt(*m_passiveKnobImage, TMyTime()), THotspot::Centre);
    m_knob->ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& event) { OnKnobDown(event); }, kWidgetHandlerPriority);
    TBlitter* root = GetRoot();
    root->ConnectInteraction(
        this, MouseMove, [this](TUserInteractionEvent& event) { OnMouseMove(event); }, kWidgetHandlerPriority);
    root->ConnectInteraction(
        this, MouseUp, [this](TUserInteractionEvent& event) { OnMouseUp(event); }, kWidgetHandlerPriority);
    root->ConnectInteraction(
        this, MouseLeaveWindow, [this](TUserInteractionEvent& event) { OnLeaveWindow(event); }, kWidgetHandlerPriority);
    m_valueSignal = std::make_shared<TValueSignal>();
}

TSliderBlitter::~TSliderBlitter() = default;

void TSliderBlitter::SetBorderDistance(int32_t distance)
{
    // In the slider's own coordinates, whether or not the slider itself was advanced yet.
    const TMyRect background = m_background->GetLocalRect();
    // A background 200 wide with a distance of 10 leaves a track of 180. The track is assigned
    // only after the check, so a throw leaves it untouched.
    const int32_t width = background.width - 2 * distance;
    // The value is the pointer's place on the track divided by its width: there must be a track.
    if (width <= 0)
        throw ParseException("The slider's border distance " + std::to_string(distance) +
                             " leaves no track on its background of width " + std::to_string(background.width));
    m_track = TMyRect(background.origin.x + distance, background.origin.y + background.height / 2, width, 1);
}

void TSliderBlitter::SetValue(int32_t value, bool emit)
{
    m_value = std::clamp(value, 0, kMaximumValue);
    m_knob->GetMotorContainer().Enqueue(CreateKnobMotor());
    m_knob->SetStale();
    if (emit) {
        // The local copy keeps the signal alive while it emits, even if a handler destroys the
        // slider. No member is touched after the call.
        const std::shared_ptr<TValueSignal> signal = m_valueSignal;
        signal->Emit(GetTag(), m_value);
    }
}

std::unique_ptr<TBlitMotor> TSliderBlitter::CreateKnobMotor() const
{
    // Multiplying before dividing keeps the fraction: on a track starting at 10 with width 180,
    // value 500 gives 10 + 90000 / 1000 = 100.
    return std::make_unique<TStandingMotor>(
        TMyPoint(m_track.origin.x + m_value * m_track.width / kMaximumValue, m_track.origin.y));
}

std::shared_ptr<TConnection> TSliderBlitter::ConnectValueChanged(TTrackableListener* listener,
                                                                 std::function<void(const TMyAnsiString&, int)> handler)
{
    return m_valueSignal->Connect(listener, std::move(handler));
}

void TSliderBlitter::OnKnobDown(TUserInteractionEvent& /*event*/)
{
    // The press alone changes no value; the first move does.
    m_dragging = true;
    m_knob->QueueAnimator(CloneStartedAt(*m_activeKnobImage, TMyTime::Now()));
}

void TSliderBlitter::OnMouseMove(TUserInteractionEvent& event)
{
    // The root delivers moves for the whole window, so those outside a drag are dropped.
    if (!m_dragging)
        return;
    const TMyPoint local = GlobalToLocalPoint(TMyPoint(event.position.x, event.position.y));
    // A pointer beyond an end counts as the track's first or last pixel. The width is above 0, so
    // the range is valid and the division below has a divisor.
    const int32_t x = std::clamp(local.x, m_track.origin.x, m_track.origin.x + m_track.width - 1);
    // The inverse of CreateKnobMotor: on the track from 10 with width 180, x = 100 gives 90 × 1000
    // / 180 = 500.
    SetValue((x - m_track.origin.x) * kMaximumValue / m_track.width, true);
}

void TSliderBlitter::OnMouseUp(TUserInteractionEvent& /*event*/)
{
    if (!m_dragging)
        return;
    // Cleared before the frame is requested, so the drag is already over while that frame runs.
    m_dragging = false;
    ShowPassiveKnob();
    // The knob's last place shows at once, not only with the next regular frame.
    if (IWidgetHost* host = TService<IWidgetHost>::Get())
        host->DoFrame(true, false, false);
}

void TSliderBlitter::OnLeaveWindow(TUserInteractionEvent& /*event*/)
{
    // Leaving the window ends the drag with the last value kept; coming back does not resume it
    // without a new press on the knob.
    if (!m_dragging)
        return;
    m_dragging = false;
    ShowPassiveKnob();
}

void TSliderBlitter::ShowPassiveKnob()
{
    m_knob->AddTIFUser(CloneStartedAt(*m_passiveKnobImage, TMyTime::Now()));
}

} // namespace GFX
