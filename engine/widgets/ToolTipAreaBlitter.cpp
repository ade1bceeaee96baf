/*
 * Builds a tooltip from an image child and a text child that starts at the image's centre. The
 * image child does the waiting and starts the fades, while this class places the text and passes
 * the tag on.
 */
#include "engine/widgets/ToolTipAreaBlitter.h"

#include "engine/animation/StandingMotor.h"

namespace GFX {

TToolTipAreaBlitter::TToolTipAreaBlitter(TCompositeBlitter* parent, int32_t depth,
                                         std::unique_ptr<TBlitMotor> initialMotor,
                                         std::unique_ptr<TBlitAnimator> popupImage, THotspot popupHotspot,
                                         const std::string& fontResourceName, const std::string& text,
                                         int32_t maxLineWidth)
    : TCompositeBlitter(parent, depth, std::move(initialMotor))
{
    m_popup = new TToolTipDIBBlitter(this, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), std::move(popupImage),
                                     popupHotspot);
    m_popup->SetAlpha(0.0f);
    // The text's start point is read from the popup's position, so the area and then the popup are
    // advanced before the text is made.
    AdvanceTo(TMyTime::Now(), false);
    m_popup->AdvanceTo(TMyTime::Now(), false);
    m_text = new TFontBlitter(this, 1, fontResourceName, text, std::make_unique<TStandingMotor>(GetPopupCentre()),
                              THotspot::Centre);
    m_text->SetAlpha(0.0f);
    m_text->SetMaxWidth(maxLineWidth);
}

TToolTipAreaBlitter::~TToolTipAreaBlitter() = default;

void TToolTipAreaBlitter::SetTag(const std::string& tag)
{
    TCompositeBlitter::SetTag(tag);
    m_popup->SetTag(tag);
}

TMyPoint TToolTipAreaBlitter::GetPopupCentre() const
{
    // The hotspot point is in global coordinates, but children are placed in local ones.
    return GlobalToLocalPoint(m_popup->GetHotspotPoint(THotspot::Centre));
}

void TToolTipAreaBlitter::SetTextOffset(int32_t xOffset, int32_t yOffset)
{
    // The centre is read afresh, so offsets don't add up: (5, 0) given twice still means 5 to the
    // right.
    const TMyPoint centre = GetPopupCentre();
    m_text->SetPosition(TMyPoint(centre.x + xOffset, centre.y + yOffset));
}

} // namespace GFX
