/*
 * Builds the picture-based items of a screen: still or animated bitmaps, progress bars and tooltip
 * areas. Each builder reads the alignment and its mandatory picture through the factory first,
 * then creates the blitter in the composite and applies the settings that need a finished object.
 * Position, scaling and animators come from the shared factory, so the current screen origin
 * applies to these items as well. The raw pointer returned is the blitter just created, which
 * BuildElements then tags or hides.
 */
#include "engine/screenscript/ScreenImageItems.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/resources/DIBBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/widgets/ToolTipAreaBlitter.h"

namespace GFX {

TBlitter* TScreenImageItems::BuildBitmap(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> first = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "", -1, false);
    // The end time has to be taken before the move below, which leaves this pointer null.
    const TMyTime firstEnd = first->GetEndTime();
    auto* bitmap = new TDIBBlitter(&composite, depth, m_factory.MakeStandingMotor(element), std::move(first), hotspot);
    // The remaining pictures follow on from number 1 without a gap: if the first ends 200 ms after
    // its start, the next begins at that very moment.
    m_factory.QueueAnimators(1, firstEnd, element, *bitmap);
    return bitmap;
}

TBlitter* TScreenImageItems::BuildProgressBar(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> image = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "", -1, false);
    // Any number other than 0 makes the bar vertical.
    const bool vertical = TScreenFactory::GetIntAttribute(element, "vertical") != 0;
    // A bar without "defaultvalue" starts at 55; the value is not scaled, as it is no length.
    const int32_t value = ReadIntAttribute(element, "defaultvalue", 55);
    auto* bar =
        new TProgressBar(&composite, depth, m_factory.MakeStandingMotor(element), std::move(image), hotspot, vertical);
    bar->SetValue(value);
    return bar;
}

TBlitter* TScreenImageItems::BuildToolTipArea(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    // Cut down after scaling, as for labels, but here a width of 0 is passed on to the area
    // instead of being left out.
    const int32_t maxLineWidth = m_factory.Truncated(ReadIntAttribute(element, "maxlinewidth", 0));
    std::unique_ptr<TBlitAnimator> image = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    const std::string text = TScreenFactory::GetStringAttribute(element, "text", "");
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    // The area may be ordered among its siblings by a depth of its own; the items after it still
    // count on from the running depth.
    const int32_t ownDepth = ReadIntAttribute(element, "overridezbufferpos", depth);
    auto* area = new TToolTipAreaBlitter(&composite, ownDepth, m_factory.MakeStandingMotor(element), std::move(image),
                                         hotspot, font, text, maxLineWidth);
    // Without "abscoords" or "relcoords" there is no rectangle, and the popup keeps the hover area
    // it already has.
    if (const std::optional<TMyRect> hitRect = m_factory.ReadHitRect(element))
        area->GetPopup().SetHoverRect(*hitRect);
    area->GetPopup().SetPopupSound(TScreenFactory::ReadSoundName(element, "popupsound"));
    // Offsets are rounded by Scaled while the line width above is truncated; at scale 1.5 a 5
    // becomes 8 here but 7 there.
    area->SetTextOffset(m_factory.Scaled(ReadIntAttribute(element, "xtextoffset", 0)),
                        m_factory.Scaled(ReadIntAttribute(element, "ytextoffset", 0)));
    return area;
}

} // namespace GFX
