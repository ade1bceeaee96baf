/*
 * Reads the screen-script elements of clickable items and makes their widgets. Each builder takes
 * images, standing motor and scaled distances from the shared factory, constructs the widget under
 * the composite and then sets its sounds and states. Required images are built before the widget,
 * so a missing one throws while the composite is still unchanged. Only a reference to the factory
 * is kept, so the factory must outlive this object.
 */
#include "engine/screenscript/ScreenButtonItems.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"

namespace GFX {

namespace {

// Links the name of an animator child to the button state that shows it. Both button builders walk
// the table, so a new row takes effect in both.
struct TOptionalStateImage
{
    const char* name;
    int32_t state;
};

// The state images a button may carry besides its normal one.
constexpr TOptionalStateImage kStateImages[] = {
    {"onenter", ButtonState::Entered},
    {"onexit", ButtonState::Exited},
    {"disabled", ButtonState::Disabled},
};

} // namespace

TBlitter* TScreenButtonItems::BuildButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // A caption button is placed by its icon's top-left corner; the alignment is still checked.
    TScreenFactory::ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> normal = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    const std::string caption = TScreenFactory::GetStringAttribute(element, "text", "");
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    auto* button = new TTextAndIconButtonBlitter(&composite, depth, m_factory.MakeStandingMotor(element),
                                                 std::move(normal), font, caption);
    // A missing offset counts as 0 here, whereas the check box reads its offsets without a
    // fallback.
    button->AttachStandingMotorAtOffset(m_factory.Scaled(ReadIntAttribute(element, "xtextoffset", 0)),
                                        m_factory.Scaled(ReadIntAttribute(element, "ytextoffset", 0)));
    // The sounds belong to the inner icon button, while the state images below are set on the
    // outer one.
    button->GetIconButton().SetClickSound(TScreenFactory::ReadSoundName(element, "clicksound"));
    button->GetIconButton().SetMouseEnterSound(TScreenFactory::ReadSoundName(element, "mouseentersound"));
    for (const TOptionalStateImage& image : kStateImages) {
        // The last argument makes the image optional: a missing child gives null, and the state is
        // then left as the widget set it up.
        if (std::unique_ptr<TBlitAnimator> animator =
                m_factory.BuildBlitAnimator(element, TMyTime::Now(), image.name, -1, true))
            button->SetStateImage(image.state, std::move(animator));
    }
    // Kept out of the table because BuildIconButton shares that table and does not read
    // "onmousedown".
    if (std::unique_ptr<TBlitAnimator> animator =
            m_factory.BuildBlitAnimator(element, TMyTime::Now(), "onmousedown", -1, true))
        button->SetStateImage(ButtonState::MouseDown, std::move(animator));
    return button;
}

TBlitter* TScreenButtonItems::BuildIconButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // Unlike in BuildButton, the parsed alignment is used: it becomes the hotspot by which the
    // button is placed.
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> normal = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    auto* button =
        new TIconButtonBlitter(&composite, depth, m_factory.MakeStandingMotor(element), std::move(normal), hotspot);
    button->SetClickSound(TScreenFactory::ReadSoundName(element, "clicksound"));
    button->SetMouseEnterSound(TScreenFactory::ReadSoundName(element, "mouseentersound"));
    // Without a hit rectangle in the script, the widget keeps the one it has by default.
    if (const std::optional<TMyRect> hitRect = m_factory.ReadHitRect(element))
        button->SetHitRect(*hitRect);
    for (const TOptionalStateImage& image : kStateImages) {
        if (std::unique_ptr<TBlitAnimator> animator =
                m_factory.BuildBlitAnimator(element, TMyTime::Now(), image.name, -1, true))
            button->SetStateImage(image.state, std::move(animator));
    }
    return button;
}

TBlitter* TScreenButtonItems::BuildCheckBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const int32_t textX = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "xtextoffset"));
    const int32_t textY = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "ytextoffset"));
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    const std::string text = TScreenFactory::GetStringAttribute(element, "text", "");
    // Both images are required, so an element that lacks either one throws before the box is made.
    std::unique_ptr<TBlitAnimator> checked = m_factory.BuildBlitAnimator(element, TMyTime::Now(), "checked", -1, false);
    std::unique_ptr<TBlitAnimator> notChecked =
        m_factory.BuildBlitAnimator(element, TMyTime::Now(), "notchecked", -1, false);
    // The unchecked image goes first, the reverse of the order in which the two were built. Both
    // have the same type, so the compiler would not notice a swap.
    auto* box = new TCheckBoxBlitter(&composite, depth, m_factory.MakeStandingMotor(element), std::move(notChecked),
                                     std::move(checked), font, text, textX, textY);
    box->SetClickSound(TScreenFactory::ReadSoundName(element, "clicksound"));
    // Any number other than 0 ticks the box; a missing attribute leaves it unticked.
    box->SetChecked(ReadIntAttribute(element, "checked", 0) != 0);
    return box;
}

} // namespace GFX
