/*
 * Combines a box image and a text label into one toggling widget. A mouse press plays the click
 * sound and then goes through SetChecked, the same path callers use, so both swap the picture,
 * store the state and then notify the listeners. The two images passed in are kept as templates,
 * and the box is given clones of them.
 */
#include "engine/widgets/CheckBoxBlitter.h"

#include <stdexcept>

#include "engine/animation/StandingMotor.h"
#include "engine/widgets/IconButtonBlitter.h"

namespace GFX {

TCheckBoxBlitter::TCheckBoxBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                                   std::unique_ptr<TBlitAnimator> notCheckedImage,
                                   std::unique_ptr<TBlitAnimator> checkedImage, const std::string& fontResourceName,
                                   const std::string& label, int32_t labelXOffset, int32_t labelYOffset)
    : TCompositeBlitter(parent, depth, std::move(initialMotor)), m_checkedImage(std::move(checkedImage)),
      m_notCheckedImage(std::move(notCheckedImage)), m_toggledSignal(std::make_shared<TToggledSignal>())
{
    if (!m_checkedImage || !m_notCheckedImage)
        throw std::invalid_argument("TCheckBoxBlitter needs a checked and a not-checked image");
    m_box = new TDIBBlitter(this, 1, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), m_notCheckedImage->Clone(),
                            THotspot::TopLeft);
    // The label is placed from the box's hotspot, so the box is brought up to date first. With the
    // anchor at (20, 10) and offsets 5 and -1, the label's left middle stands at (25, 9).
    m_box->AdvanceTo(TMyTime::Now(), false);
    const TMyPoint anchor = GlobalToLocalPoint(m_box->GetHotspotPoint(THotspot::RightMiddle));
    m_label =
        new TFontBlitter(this, 2, fontResourceName, label,
                         std::make_unique<TStandingMotor>(TMyPoint(anchor.x + labelXOffset, anchor.y + labelYOffset)),
                         THotspot::LeftMiddle);
    ConnectInteraction(
        this, MouseDown, [this](TUserInteractionEvent& event) { OnMouseDown(event); }, kWidgetHandlerPriority);
}

TCheckBoxBlitter::~TCheckBoxBlitter() = default;

void TCheckBoxBlitter::ShowState(bool checked)
{
    std::unique_ptr<TBlitAnimator> image = (checked ? m_checkedImage : m_notCheckedImage)->Clone();
    image->Restart(TMyTime::Now());
    m_box->AddTIFUser(std::move(image));
    m_checked = checked;
}

void TCheckBoxBlitter::SetChecked(bool checked)
{
    ShowState(checked);
    // A handler may destroy this check box; the local pointer keeps the signal object alive until
    // Emit returns.
    const std::shared_ptr<TToggledSignal> signal = m_toggledSignal;
    signal->Emit(m_checked, GetTag());
}

std::shared_ptr<TConnection> TCheckBoxBlitter::ConnectToggled(TTrackableListener* listener,
                                                              std::function<void(bool, const TMyAnsiString&)> handler)
{
    return m_toggledSignal->Connect(listener, std::move(handler));
}

void TCheckBoxBlitter::OnMouseDown(TUserInteractionEvent& /*event*/)
{
    PlayWidgetSound(m_clickSound);
    SetChecked(!m_checked);
}

} // namespace GFX
