/*
 * Turns script elements into edit fields, sliders and list boxes. Each builder reads its
 * attributes from the element, sends pixel distances through the factory's scaling, and has the
 * factory build one animator per picture. The finished widget takes over those animators and is
 * constructed with the composite as its parent and the given depth. The builders keep nothing
 * between calls apart from the factory reference.
 */
#include "engine/screenscript/ScreenInputItems.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"

namespace GFX {

TBlitter* TScreenInputItems::BuildEditField(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The field is placed by its background's top-left corner; the alignment is still checked.
    TScreenFactory::ParseAlignment(element);
    // The offset of the text inside the field, scaled like the pictures' other distances so that
    // both stay in step.
    const TMyPoint textPosition(m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "xfontpos")),
                                m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "yfontpos")));
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    // Each animator stays in a unique_ptr until the constructor takes it, so an exception while
    // the next one is built still frees it.
    std::unique_ptr<TBlitAnimator> caret = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "cursor", -1, false);
    std::unique_ptr<TBlitAnimator> background =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "editfield", -1, false);
    // Background comes before caret here, the reverse of the order they were built in. Both have
    // the same type, so a swap would compile unnoticed.
    auto* field = new TEditBlitter(&composite, depth, m_factory.MakeStandingMotor(element), std::move(background),
                                   std::move(caret), font, textPosition);
    // Only the exact word "auto" turns this on; the one-space default compares unequal and leaves
    // it off.
    field->SetAutoCapitals(TScreenFactory::GetStringAttribute(element, "capitals", " ") == "auto");
    if (TScreenFactory::IsFocused(element))
        field->BeginEditing();
    return field;
}

TBlitter* TScreenInputItems::BuildSlider(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The slider is placed by its background's top-left corner; the alignment is still checked.
    TScreenFactory::ParseAlignment(element);
    const int32_t borderDistance = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "borderdistance"));
    std::unique_ptr<TBlitAnimator> active =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "activehandle", -1, false);
    std::unique_ptr<TBlitAnimator> passive =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "passivehandle", -1, false);
    std::unique_ptr<TBlitAnimator> background =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "background", -1, false);
    // The slider gets a plain position instead of a standing motor. The three animators share one
    // type and go in as background, passive, active.
    return new TSliderBlitter(m_factory.ReadPosition(element), &composite, depth, std::move(background),
                              std::move(passive), std::move(active), borderDistance);
}

TBlitter* TScreenInputItems::BuildListBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // A number of entries, not a distance, so it is the one integer here that is not scaled.
    const int32_t maxEntries = TScreenFactory::GetIntAttribute(element, "maxentries");
    const int32_t selectionOffset = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "yselectionoffset"));
    const int32_t topMargin = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "topmargin"));
    const int32_t leftMargin = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "leftmargin"));
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    std::unique_ptr<TBlitAnimator> selection =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "selection", -1, false);
    std::unique_ptr<TBlitAnimator> background =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "background", -1, false);
    // The last four arguments are all int32_t: left margin, top margin, selection offset, entry
    // limit. The left margin comes first although it was read after the top one.
    auto* list =
        new TListBoxBlitter(&composite, depth, m_factory.MakeStandingMotor(element), font, std::move(background),
                            std::move(selection), leftMargin, topMargin, selectionOffset, maxEntries);
    list->SetClickSound(TScreenFactory::ReadSoundName(element, "clicksound"));
    return list;
}

} // namespace GFX
