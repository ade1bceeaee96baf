#pragma once

#include "engine/foundation/MyTime.h"
#include "engine/foundation/StringUtils.h"

namespace GFX {
class TMenuStateBase;
class TKeyEvent;
} // namespace GFX

namespace NoNo {

// What the game menus of the regular and the collapse modes share: the two volume sliders and the
// current player's right-button box, set from the sound player and the profile when the menu is
// built, and the changes the player makes there.
class TInGameMenuWidgets
{
public:
    // Moves of the effect slider closer together than this play no second sample of the volume.
    static constexpr int32_t kPreviewPauseMilliseconds = 1700;
    // The result of the menus' "Play on" button.
    static constexpr const char* kPlayOn = "mr_continue";

    // Sliders at ten times the stored volumes (clamped to 0 … 1000), the box at the player's option;
    // without a current player the box is hidden. A music module marked for reloading starts again.
    static void Fill(GFX::TMenuStateBase& menu);
    // "sfx" sets the effect volume (value / 10) and plays "ape.ogg" when the last sample of this
    // menu kind was more than the pause ago; "music" sets the music volume.
    static void ApplySlider(const TMyAnsiString& tag, int value, GFX::TMyTime& lastPreview);
    // "rightmousebutton" sets the current player's option; nothing is saved here.
    static void ApplyCheckBox(const TMyAnsiString& tag, bool state);
    // Whether a move at `now` plays the sample: only when the last one is more than the pause ago;
    // then `lastPreview` becomes now.
    static bool TakePreview(const GFX::TMyTime& now, GFX::TMyTime& lastPreview);
    // Whether the key closes a game menu and plays on (Escape, the key that opened it).
    static bool ClosesMenu(const GFX::TKeyEvent& event);
    // The slider position that shows a stored volume.
    static int SliderValue(int volume);
};

} // namespace NoNo
