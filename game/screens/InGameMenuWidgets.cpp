/*
 * Connects the game menus' widgets to the sound player and the current profile. Fill writes the
 * stored settings into a freshly built menu, and the two Apply methods carry the player's changes
 * back at once. Volumes run from 0 to 100 and sliders from 0 to 1000, and both directions clamp.
 */
#include "game/screens/InGameMenuWidgets.h"

#include <algorithm>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/model/ProfileState.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

TSoundPlayer* Sounds()
{
    GFX::TGameBase* host = GetScreenHost();
    return host != nullptr ? host->GetSoundPlayer() : nullptr;
}

} // namespace

bool TInGameMenuWidgets::ClosesMenu(const GFX::TKeyEvent& event)
{
    return event.keyCode == GFX::KeyCode::Escape;
}

// ApplySlider drops the last digit, so a slider left at 557 stores 55 and shows 550 when the menu
// is next built.
int TInGameMenuWidgets::SliderValue(int volume)
{
    return std::clamp(volume, 0, 100) * 10;
}

// A refused move leaves lastPreview alone, so the pause counts from the last sample played; steady
// dragging still gives one after each pause. Exactly 1700 ms is still too soon.
bool TInGameMenuWidgets::TakePreview(const GFX::TMyTime& now, GFX::TMyTime& lastPreview)
{
    if (!(now > GFX::TMyTime::PlusMilliseconds(lastPreview, kPreviewPauseMilliseconds)))
        return false;
    lastPreview = now;
    return true;
}

void TInGameMenuWidgets::Fill(GFX::TMenuStateBase& menu)
{
    if (menu.GetScreen() == nullptr)
        return;
    TSoundPlayer* sound = Sounds();
    menu.GetSliderBlitter("sfx")->SetValue(SliderValue(sound != nullptr ? sound->GetSfxVolume() : 0), false);
    menu.GetSliderBlitter("music")->SetValue(SliderValue(sound != nullptr ? sound->GetMusicVolume() : 0), false);
    GFX::TCheckBoxBlitter* rightButton = menu.GetCheckBoxBlitter("rightmousebutton");
    if (const TProfileState* profile = GetCurrentProfileState())
        rightButton->SetChecked(profile->rightMouseButtonOption != 0);
    else
        rightButton->Hide(0);
    if (sound != nullptr)
        sound->RefreshMusic();
}

void TInGameMenuWidgets::ApplySlider(const TMyAnsiString& tag, int value, GFX::TMyTime& lastPreview)
{
    TSoundPlayer* sound = Sounds();
    if (sound == nullptr)
        return;
    if (tag == "sfx") {
        // Set on every move and before the preview, so the sample is scheduled with the new volume
        // in place.
        sound->SetSfxVolume(std::clamp(value, 0, 1000) / 10);
        const GFX::TMyTime now = GFX::TMyTime::Now();
        if (TakePreview(now, lastPreview))
            sound->ScheduleSample("ape.ogg", now, 100, 100, false);
    } else if (tag == "music") {
        sound->SetMusicVolume(std::clamp(value, 0, 1000) / 10);
    }
}

void TInGameMenuWidgets::ApplyCheckBox(const TMyAnsiString& tag, bool state)
{
    if (tag != "rightmousebutton")
        return;
    if (TProfileState* profile = GetCurrentProfileState())
        profile->rightMouseButtonOption = state ? 1 : 0;
}

} // namespace NoNo
