#pragma once

#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// Full screen, effect and music volumes and the current player's right-button play; every change
// takes effect at once. Without a current player the right-button box is hidden.
class S2_Options : public GFX::TModalSimpleMenuState
{
public:
    static constexpr int32_t kPreviewPauseMilliseconds = 1700;

    S2_Options();

    void OnCheckBoxToggled(bool state, const TMyAnsiString& tag) override;
    void OnSliderChanged(const TMyAnsiString& tag, int value) override;
    void BuildScreen() override;
};

} // namespace NoNo
