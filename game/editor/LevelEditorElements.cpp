/*
 * Looks up the tolerance slider and the empty well by tag in the given screen and hands both back
 * as pointers in one struct.
 */
#include "game/editor/LevelEditorElements.h"

#include "engine/widgets/SliderBlitter.h"
#include "game/screens/ScreenElements.h"

namespace NoNo {

TLevelEditorElements TLevelEditorElements::From(GFX::TCompositeBlitter& screen, const std::string& screenName)
{
    TLevelEditorElements elements;
    elements.tolerance = &RequireElement<GFX::TSliderBlitter>(screen, screenName, "tolerance");
    elements.emptyWell = &RequireElement(screen, screenName, "emptywell");
    return elements;
}

} // namespace NoNo
