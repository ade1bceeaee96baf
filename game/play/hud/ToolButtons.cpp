#include "game/play/hud/ToolButtons.h"

#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {
namespace {

GFX::TIconButtonBlitter* Button(GFX::TCompositeBlitter& screen, const char* tag)
{
    return dynamic_cast<GFX::TIconButtonBlitter*>(screen.FindByTag(tag));
}

void ShowLook(GFX::TIconButtonBlitter* button, bool selected)
{
    if (button == nullptr)
        return;
    if (selected)
        button->ShowHoverState();
    else
        button->ShowNormalState();
}

} // namespace

void TToolButtons::ShowSelected(GFX::TCompositeBlitter& screen, int32_t tool)
{
    ShowLook(Button(screen, "hand"), tool == kToolHand);
    ShowLook(Button(screen, "hammer"), tool == kToolHammer);
    // The owl's own button keeps whatever look the pointer gave it while the owl is chosen.
    if (tool != kToolOwl)
        ShowLook(Button(screen, "hintbutton"), false);
}

} // namespace NoNo
