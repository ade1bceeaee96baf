// Screen-script items that take clicks: "button", "iconbutton" and "checkbox".
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"

namespace GFX {

namespace {

// One row ties an animator child, found by its name, to a button state. The rows are read by
// BuildButton and BuildIconButton alike, so they may hold only states that suit both.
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

// Makes a button with an icon and a caption. Only the "normal" image must be present; text, font
// and the other images may be missing. The button is handed to the composite in its constructor,
// and the returned pointer serves for further setup.
TBlitter* TScreenFactory::BuildButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // A caption button is placed by its icon's top-left corner; the alignment is still checked.
    ParseAlignment(element);
    // Built ahead of the button, so that a missing image throws before anything has been added to
    // the composite.
    std::unique_ptr<TBlitAnimator> normal = BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    const std::string caption = GetStringAttribute(element, "text", "");
    const std::string font = GetStringAttribute(element, "fontres", "");
    auto* button =
        new TTextAndIconButtonBlitter(&composite, depth, MakeStandingMotor(element), std::move(normal), font, caption);
    // Scaling is applied to the script's offsets, and a missing one stays at 0.
    button->AttachStandingMotorAtOffset(Scaled(ReadIntAttribute(element, "xtextoffset", 0)),
                                        Scaled(ReadIntAttribute(element, "ytextoffset", 0)));
    // Sounds are set on the icon button inside, not on the caption button around it.
    button->GetIconButton().SetClickSound(ReadSoundName(element, "clicksound"));
    button->GetIconButton().SetMouseEnterSound(ReadSoundName(element, "mouseentersound"));
    for (const TOptionalStateImage& image : kStateImages) {
        // Index -1 searches by name alone, so the image children may stand in any order in the
        // script.
        if (std::unique_ptr<TBlitAnimator> animator = BuildBlitAnimator(element, TMyTime::Now(), image.name, -1, true))
            button->SetStateImage(image.state, std::move(animator));
    }
    // Handled apart from the table, since the icon button built below takes no "onmousedown"
    // image.
    if (std::unique_ptr<TBlitAnimator> animator = BuildBlitAnimator(element, TMyTime::Now(), "onmousedown", -1, true))
        button->SetStateImage(ButtonState::MouseDown, std::move(animator));
    return button;
}

// Here the alignment decides the placement, as there is no caption. The images follow the same
// rule as in BuildButton: "normal" is required, the table's states are optional.
TBlitter* TScreenFactory::BuildIconButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = ParseAlignment(element);
    std::unique_ptr<TBlitAnimator> normal = BuildBlitAnimator(element, TMyTime::Now(), "normal", -1, false);
    auto* button = new TIconButtonBlitter(&composite, depth, MakeStandingMotor(element), std::move(normal), hotspot);
    button->SetClickSound(ReadSoundName(element, "clicksound"));
    button->SetMouseEnterSound(ReadSoundName(element, "mouseentersound"));
    // The hit rectangle is replaced only when the script supplies one.
    if (const std::optional<TMyRect> hitRect = ReadHitRect(element))
        button->SetHitRect(*hitRect);
    for (const TOptionalStateImage& image : kStateImages) {
        if (std::unique_ptr<TBlitAnimator> animator = BuildBlitAnimator(element, TMyTime::Now(), image.name, -1, true))
            button->SetStateImage(image.state, std::move(animator));
    }
    return button;
}

TBlitter* TScreenFactory::BuildCheckBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    // The offsets have no fallback here, unlike those in BuildButton.
    const int32_t textX = Scaled(GetIntAttribute(element, "xtextoffset"));
    const int32_t textY = Scaled(GetIntAttribute(element, "ytextoffset"));
    const std::string font = GetStringAttribute(element, "fontres", "");
    const std::string text = GetStringAttribute(element, "text", "");
    std::unique_ptr<TBlitAnimator> checked = BuildBlitAnimator(element, TMyTime::Now(), "checked", -1, false);
    std::unique_ptr<TBlitAnimator> notChecked = BuildBlitAnimator(element, TMyTime::Now(), "notchecked", -1, false);
    // Mind the order: the unchecked image comes before the checked one, and a swap would still
    // compile.
    auto* box = new TCheckBoxBlitter(&composite, depth, MakeStandingMotor(element), std::move(notChecked),
                                     std::move(checked), font, text, textX, textY);
    box->SetClickSound(ReadSoundName(element, "clicksound"));
    // A missing attribute or 0 starts the box unticked; 1, or any other number, starts it ticked.
    box->SetChecked(ReadIntAttribute(element, "checked", 0) != 0);
    return box;
}

} // namespace GFX
