/*
 * Looks up the tagged elements of the tutorial's screen, its mistake note and its menu, and hands
 * them back as structs of plain pointers. RequireElement yields references, so each pointer is set
 * once From returns. The structs own nothing: they must not be used after the composite they were
 * filled from has gone.
 */
#include "game/play/tutorial/TutorialScreenElements.h"

#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/screens/ScreenElements.h"

namespace NoNo {

TTutorialScreenElements TTutorialScreenElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TTutorialScreenElements elements;
    elements.manual = &RequireElement<GFX::TFontBlitter>(screen, screenName, "manual");
    // Asked for as a plain blitter, so that the menu button can take this place later.
    elements.next = &RequireElement(screen, screenName, "next");
    elements.tools = &RequireElement<GFX::TCompositeBlitter>(screen, screenName, "tools");
    elements.hand = &RequireElement<GFX::TIconButtonBlitter>(screen, screenName, "hand");
    elements.hammer = &RequireElement<GFX::TIconButtonBlitter>(screen, screenName, "hammer");
    elements.skip = &RequireElement(screen, screenName, "skip");
    elements.step = &RequireElement<GFX::TFontBlitter>(screen, screenName, "step");
    elements.menu = &RequireElement<GFX::TTextAndIconButtonBlitter>(screen, screenName, "menu");
    return elements;
}

TTutorialNoteElements TTutorialNoteElements::From(GFX::TCompositeBlitter& note, const std::string& screenName)
{
    // The screen name comes from the caller because the note has two variants, looked up by the
    // same three tags.
    TTutorialNoteElements elements;
    elements.hint = &RequireElement<GFX::TFontBlitter>(note, screenName, "hint");
    elements.close = &RequireElement(note, screenName, "hintclose");
    elements.panel = &RequireElement(note, screenName, "hintpanel");
    return elements;
}

TTutorialMenuElements TTutorialMenuElements::From(GFX::TCompositeBlitter& menu, const std::string& screenName)
{
    TTutorialMenuElements elements;
    elements.sfx = &RequireElement<GFX::TSliderBlitter>(menu, screenName, "sfx");
    elements.music = &RequireElement<GFX::TSliderBlitter>(menu, screenName, "music");
    return elements;
}

} // namespace NoNo
