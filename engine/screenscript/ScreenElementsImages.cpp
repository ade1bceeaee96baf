// Screen-script items that show images: "bitmap", "progressbar" and "tooltiparea".
#include <memory>
#include <optional>
#include <utility>

#include "engine/resources/DIBBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/ToolTipAreaBlitter.h"

namespace GFX {

// Shows the element's first animator child and queues the rest behind it, so several children play
// one after another. A bitmap without any animator child throws.
TBlitter* TScreenFactory::BuildBitmap(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> first = BuildBlitAnimator(element, TMyTime::Now(), "", -1, false);
    // Taken now, because the animator is moved into the bitmap on the next line.
    const TMyTime firstEnd = first->GetEndTime();
    auto* bitmap = new TDIBBlitter(&composite, depth, MakeStandingMotor(element), std::move(first), hotspot);
    // Starts at 1, since child 0 is already in the bitmap. If that child ends at T+300, child 1
    // starts at T+300; with a single child nothing is queued.
    QueueAnimators(1, firstEnd, element, *bitmap);
    return bitmap;
}

TBlitter* TScreenFactory::BuildProgressBar(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> image = BuildBlitAnimator(element, TMyTime::Now(), "", -1, false);
    const bool vertical = GetIntAttribute(element, "vertical") != 0;
    // A bar whose element gives no value starts at 55.
    const int32_t value = ReadIntAttribute(element, "defaultvalue", 55);
    auto* bar = new TProgressBar(&composite, depth, MakeStandingMotor(element), std::move(image), hotspot, vertical);
    bar->SetValue(value);
    return bar;
}

TBlitter* TScreenFactory::BuildToolTipArea(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    // This width goes through Truncated, while the text offsets below go through Scaled. It is 0
    // when the script sets none.
    const int32_t maxLineWidth = Truncated(ReadIntAttribute(element, "maxlinewidth", 0));
    // Looked up by name, so other animator children of the area are ignored.
    std::unique_ptr<TBlitAnimator> image = BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    const std::string text = GetStringAttribute(element, "text", "");
    const std::string font = GetStringAttribute(element, "fontres", "");
    // The area may be ordered among its siblings by a depth of its own; the items after it still
    // count on from the running depth.
    const int32_t ownDepth = ReadIntAttribute(element, "overridezbufferpos", depth);
    auto* area = new TToolTipAreaBlitter(&composite, ownDepth, MakeStandingMotor(element), std::move(image), hotspot,
                                         font, text, maxLineWidth);
    // Hover rectangle and sound belong to the popup, whereas the text offset is set on the area
    // itself.
    if (const std::optional<TMyRect> hitRect = ReadHitRect(element))
        area->GetPopup().SetHoverRect(*hitRect);
    area->GetPopup().SetPopupSound(ReadSoundName(element, "popupsound"));
    area->SetTextOffset(Scaled(ReadIntAttribute(element, "xtextoffset", 0)),
                        Scaled(ReadIntAttribute(element, "ytextoffset", 0)));
    return area;
}

} // namespace GFX
