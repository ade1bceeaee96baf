/*
 * Combines an icon button and a text into one widget and hands most calls straight to one of the
 * two: captions to the text, state images and click listeners to the button. Its own work is
 * placing the caption, which is measured from the icon's centre in the composite's coordinates.
 */
#include "engine/widgets/TextAndIconButtonBlitter.h"

#include "engine/animation/StandingMotor.h"

namespace GFX {

TTextAndIconButtonBlitter::TTextAndIconButtonBlitter(TCompositeBlitter* parent, int32_t depth,
                                                     std::unique_ptr<TBlitMotor> initialMotor,
                                                     std::unique_ptr<TBlitAnimator> normalImage,
                                                     const std::string& fontResourceName, const std::string& caption)
    : TCompositeBlitter(parent, depth, std::move(initialMotor))
{
    m_iconButton = new TIconButtonBlitter(this, 2, std::make_unique<TStandingMotor>(TMyPoint(0, 0)),
                                          std::move(normalImage), THotspot::TopLeft);
    // The composite and then the icon are advanced first, because the caption's starting place is
    // computed from the icon's current position.
    AdvanceTo(TMyTime::Now(), false);
    m_iconButton->AdvanceTo(TMyTime::Now(), false);
    m_caption = new TFontBlitter(this, 1, fontResourceName, caption, std::make_unique<TStandingMotor>(GetIconCentre()),
                                 THotspot::Centre);
}

TTextAndIconButtonBlitter::~TTextAndIconButtonBlitter() = default;

void TTextAndIconButtonBlitter::SetTag(const std::string& tag)
{
    TCompositeBlitter::SetTag(tag);
    m_iconButton->SetTag(tag);
}

TMyPoint TTextAndIconButtonBlitter::GetIconCentre() const
{
    // The hotspot point is global, while the caption's position is relative to the composite,
    // hence the conversion.
    return GlobalToLocalPoint(m_iconButton->GetHotspotPoint(THotspot::Centre));
}

void TTextAndIconButtonBlitter::AttachStandingMotorAtOffset(int32_t xOffset, int32_t yOffset)
{
    // The offset counts from the icon's centre and not from the caption's present place, so
    // repeated calls do not add up: centre (40, 15) with offset (0, -4) gives (40, 11) each time.
    const TMyPoint centre = GetIconCentre();
    m_caption->SetPosition(TMyPoint(centre.x + xOffset, centre.y + yOffset));
}

void TTextAndIconButtonBlitter::SetText(const std::string& text)
{
    m_caption->SetText(text);
}

const std::string& TTextAndIconButtonBlitter::GetText() const
{
    return m_caption->GetText();
}

void TTextAndIconButtonBlitter::SetStateImage(int32_t state, std::shared_ptr<TBlitAnimator> image)
{
    m_iconButton->SetStateImage(state, std::move(image));
}

std::shared_ptr<TConnection> TTextAndIconButtonBlitter::ConnectClick(TTrackableListener* listener,
                                                                     TWidgetEventHandler handler)
{
    // The listener is connected to the button's own signal, with no relay in the composite.
    return m_iconButton->ConnectClicked(listener, std::move(handler));
}

} // namespace GFX
