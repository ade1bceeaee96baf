/*
 * Carries a change of tool to the cursor, the click, the slider and the buttons, and keeps the
 * pulsing ring over a recommended button. Rings are found by their tags on the screen and not by a
 * stored pointer, so Chosen and Pulse can both clear them through ForgetPulse.
 */
#include "game/play/hud/ToolButtonsPresenter.h"

#include "engine/render/CompositeBlitter.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/hud/ToolButtons.h"
#include "game/play/hud/ToolSlider.h"
#include "game/play/rules/LevelPlay.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TToolButtonsPresenter::Chosen(GFX::TCompositeBlitter* screen, int32_t tool, bool quiet, bool buttonsShowTool)
{
    if (!quiet && tool != kToolOwl)
        PlayScreenSample("slider1.ogg");
    SetGameCursor(tool == kToolHand ? "hand" : tool == kToolHammer ? "hammer" : "owl");
    if (tool == kToolHand)
        ForgetPulse(screen, kHandPulseTag);
    else if (tool == kToolHammer)
        ForgetPulse(screen, kHammerPulseTag);
    // Sound and cursor need no screen, so they are done before this check.
    if (screen == nullptr)
        return;
    TToolSlider::Select(*screen, tool, quiet);
    if (buttonsShowTool)
        TToolButtons::ShowSelected(*screen, tool);
}

void TToolButtonsPresenter::Pulse(GFX::TCompositeBlitter& screen, GFX::TBlitter* button, const char* tag,
                                  const GFX::TMyPoint& fallback)
{
    // Both rings go, whichever tool is meant, so two never pulse side by side.
    ForgetPulse(&screen, kHandPulseTag);
    ForgetPulse(&screen, kHammerPulseTag);
    GFX::TMyPoint centre = fallback;
    if (button != nullptr) {
        const GFX::TMyRect rect = button->GetCurrentRect();
        // A button without a size keeps the fallback; one at 100, 40 of 60 by 20 gives the centre
        // 130, 50.
        if (rect.width > 0 && rect.height > 0)
            centre = {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }
    TButtonHighlight::Show(screen, centre, tag);
    PlayScreenSample("highlightbutton2.ogg");
}

void TToolButtonsPresenter::ForgetPulse(GFX::TCompositeBlitter* screen, const char* tag)
{
    if (screen == nullptr)
        return;
    // The tag is cleared before the ring is marked obsolete: a marked ring still on the screen
    // would otherwise be found again and the loop would not end.
    while (GFX::TBlitter* pulse = screen->FindByTag(tag)) {
        pulse->SetTag("");
        pulse->MarkObsolete();
    }
}

} // namespace NoNo
