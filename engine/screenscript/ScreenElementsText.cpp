// Screen-script items that show text and numbers: "label", "lcd" and "timelcd".
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/TimeLCDBlitter.h"

namespace GFX {

// Alignment and font are checked before the label is created, so a script error in either raises
// ParseException with nothing added to the composite. The hotspot decides which point of the label
// sits at the motor's position.
TBlitter* TScreenFactory::BuildLabel(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    const std::string font = GetStringAttribute(element, "fontres", "");
    CheckResource(font);
    const std::string text = GetStringAttribute(element, "text", " ");
    auto* label = new TFontBlitter(&composite, depth, font, text, MakeStandingMotor(element), hotspot);
    // The width is cut down, not rounded: 101 at scale 1.5 gives 151. The zero test comes after
    // scaling, so an absent width, or one that shrinks to 0, sets no maximum.
    const int32_t maxLineWidth = Truncated(ReadIntAttribute(element, "maxlinewidth", 0));
    if (maxLineWidth != 0)
        label->SetMaxWidth(maxLineWidth);
    const int32_t messyAlignment = ReadIntAttribute(element, "messyalignment", 0);
    if (messyAlignment != 0) {
        // The text was already given to the constructor, so it has to be set a second time once
        // the messy alignment is known.
        label->SetMessyAlignment(messyAlignment);
        // The jitter is applied when the lines are laid out.
        label->SetText(text);
    }
    return label;
}

TBlitter* TScreenFactory::BuildLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    const std::string font = GetStringAttribute(element, "fontres", "");
    CheckResource(font);
    const TLCDDisplayMode mode = LCDDisplayModeFromScriptWord(GetStringAttribute(element, "displaymode", ""));
    // Digits and value are plain numbers and are not scaled with the surface.
    const int32_t digits = GetIntAttribute(element, "digits");
    const int32_t value = GetIntAttribute(element, "value");
    return new TLCDBlitter(value, mode, digits, font, &composite, depth, MakeStandingMotor(element), hotspot);
}

TBlitter* TScreenFactory::BuildTimeLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    const std::string font = GetStringAttribute(element, "fontres", "");
    CheckResource(font);
    const int32_t value = GetIntAttribute(element, "value");
    // Unlike the plain LCD, this one reads neither a display mode nor a digit count from the
    // script; only the start value is passed.
    return new TTimeLCDBlitter(value, font, &composite, depth, MakeStandingMotor(element), hotspot);
}

} // namespace GFX
