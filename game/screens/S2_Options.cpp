/*
 * Fills the options box from the sound player, the screen surface and the current profile, and
 * writes each change straight back to them. Sliders run from 0 to 1000 and are converted to and
 * from the player's volumes by a factor of ten. What must outlast the box, such as the time of the
 * last effect preview and whether effects were turned down to nothing, is kept in the current game
 * run.
 */
#include "game/screens/S2_Options.h"

#include <algorithm>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/render/BlitSurface.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/model/GameRun.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/TJungleScreenBase.h"

namespace NoNo {
namespace {

// A volume of 50 becomes 500, and 130 is held at 1000. Without a sound player the callers pass 0.
int SliderValue(int volume)
{
    return std::clamp(volume * 10, 0, 1000);
}

} // namespace

S2_Options::S2_Options() : TModalSimpleMenuState("s2_options") {}

void S2_Options::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    GFX::TGameBase* host = GetScreenHost();
    GFX::TBlitSurface* surface = host != nullptr ? host->GetScreenSurface() : nullptr;
    auto* fullscreen = GetCheckBoxBlitter("fullscreen");
    fullscreen->SetChecked(surface != nullptr && surface->IsFullscreen());
    TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr;
    GetSliderBlitter("music")->SetValue(SliderValue(sound != nullptr ? sound->GetMusicVolume() : 0), false);
    GetSliderBlitter("sfx")->SetValue(SliderValue(sound != nullptr ? sound->GetSfxVolume() : 0), false);
    auto* rightButton = GetCheckBoxBlitter("rightmousebutton");
    if (const TProfileState* profile = GetCurrentProfileState())
        rightButton->SetChecked(profile->rightMouseButtonOption != 0);
    else
        rightButton->Hide(0);
    if (surface == nullptr || !surface->CanToggleFullscreen())
        fullscreen->Hide(0);
    if (sound != nullptr)
        sound->PlayMusic();
}

void S2_Options::OnCheckBoxToggled(bool state, const TMyAnsiString& tag)
{
    GFX::TGameBase* host = GetScreenHost();
    if (tag == "fullscreen" && host != nullptr && host->GetScreenSurface() != nullptr)
        host->GetScreenSurface()->ToggleFullscreen();
    if (tag == "rightmousebutton")
        if (TProfileState* profile = GetCurrentProfileState())
            profile->rightMouseButtonOption = state ? 1 : 0;
}

void S2_Options::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    GFX::TGameBase* host = GetScreenHost();
    TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr;
    if (sound == nullptr)
        return;
    if (tag == "sfx") {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        TGameRun::TVolumePreviews& previews = CurrentGameRun().volumePreviews;
        // Dragging the slider reports many values, so the sample is scheduled again only after
        // more than 1700 ms. The flag covers the first preview, when there is no earlier time to
        // compare with.
        if (!previews.optionsPreviewed ||
            now > GFX::TMyTime::PlusMilliseconds(previews.options, kPreviewPauseMilliseconds)) {
            sound->ScheduleSample("ape.ogg", now, 100, 100, false);
            previews.options = now;
            previews.optionsPreviewed = true;
        }
        sound->SetSfxVolume(value / 10);
        // The division drops the last digit, so slider values 0 to 9 all count as silence, while
        // 437 sets volume 43.
        if (value / 10 == 0) {
            previews.effectsSilenced = true;
        } else if (previews.effectsSilenced) {
            // The ambience is started afresh once, on the first audible value after silence. It is
            // stopped first so that it does not play twice, and further movement of the slider
            // leaves it alone.
            previews.effectsSilenced = false;
            sound->StopSample(TJungleScreenBase::kAmbience);
            sound->PlaySample(TJungleScreenBase::kAmbience, 100, 100, true);
        }
    }
    if (tag == "music")
        sound->SetMusicVolume(value / 10);
}

} // namespace NoNo
