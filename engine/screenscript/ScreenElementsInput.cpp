// Screen-script items that take input: "editfield", "slider" and "listbox".
#include <memory>
#include <string>
#include <utility>

#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"

namespace GFX {

// Everything that can fail on a script error, the alignment word and the two pictures, is read
// before the field is created, so a ParseException from there leaves no half-made field in the
// composite.
TBlitter* TScreenFactory::BuildEditField(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The field is placed by its background's top-left corner; the alignment is still checked.
    ParseAlignment(element);
    // The text position is scaled like any script length, but the screen origin is not added; that
    // enters only through the motor's position.
    const TMyPoint textPosition(Scaled(GetIntAttribute(element, "xfontpos")),
                                Scaled(GetIntAttribute(element, "yfontpos")));
    const std::string font = GetStringAttribute(element, "fontres", "");
    // The number -1 accepts any position among the animator children, and false makes the child
    // mandatory: a missing "cursor" raises ParseException.
    std::unique_ptr<TBlitAnimator> caret = BuildBlitAnimator(element, TMyTime::Now(), "cursor", -1, false);
    std::unique_ptr<TBlitAnimator> background = BuildBlitAnimator(element, TMyTime::Now(), "editfield", -1, false);
    auto* field = new TEditBlitter(&composite, depth, MakeStandingMotor(element), std::move(background),
                                   std::move(caret), font, textPosition);
    // Only the exact word "auto" turns capitals on; an absent attribute reads as a blank and turns
    // them off.
    field->SetAutoCapitals(GetStringAttribute(element, "capitals", " ") == "auto");
    if (IsFocused(element))
        field->BeginEditing();
    return field;
}

TBlitter* TScreenFactory::BuildSlider(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The slider is placed by its background's top-left corner; the alignment is still checked.
    ParseAlignment(element);
    // The border distance is a length and so is scaled with the surface, as the position is.
    const int32_t borderDistance = Scaled(GetIntAttribute(element, "borderdistance"));
    std::unique_ptr<TBlitAnimator> active = BuildBlitAnimator(element, TMyTime::Now(), "activehandle", -1, false);
    std::unique_ptr<TBlitAnimator> passive = BuildBlitAnimator(element, TMyTime::Now(), "passivehandle", -1, false);
    std::unique_ptr<TBlitAnimator> background = BuildBlitAnimator(element, TMyTime::Now(), "background", -1, false);
    // The passive handle goes in before the active one. Both have the same type, so swapping them
    // would still compile. The slider takes a plain position here, not a standing motor.
    return new TSliderBlitter(ReadPosition(element), &composite, depth, std::move(background), std::move(passive),
                              std::move(active), borderDistance);
}

TBlitter* TScreenFactory::BuildListBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // This is a count of rows, not a length, so it stays unscaled, unlike the three distances
    // below.
    const int32_t maxEntries = GetIntAttribute(element, "maxentries");
    const int32_t selectionOffset = Scaled(GetIntAttribute(element, "yselectionoffset"));
    const int32_t topMargin = Scaled(GetIntAttribute(element, "topmargin"));
    const int32_t leftMargin = Scaled(GetIntAttribute(element, "leftmargin"));
    const std::string font = GetStringAttribute(element, "fontres", "");
    std::unique_ptr<TBlitAnimator> selection = BuildBlitAnimator(element, TMyTime::Now(), "selection", -1, false);
    std::unique_ptr<TBlitAnimator> background = BuildBlitAnimator(element, TMyTime::Now(), "background", -1, false);
    // The list takes over both pictures; background comes before selection, and the left margin
    // before the top one.
    auto* list = new TListBoxBlitter(&composite, depth, MakeStandingMotor(element), font, std::move(background),
                                     std::move(selection), leftMargin, topMargin, selectionOffset, maxEntries);
    // Without a "clicksound" the name passed on is empty, because ReadSoundName trims its blank
    // fallback away.
    list->SetClickSound(ReadSoundName(element, "clicksound"));
    return list;
}

} // namespace GFX
