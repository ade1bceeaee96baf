#pragma once

#include "game/screens/TJungleScreenBase.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

// The credits scroll up over the jungle, at a speed set by the text's length, and the main menu
// returns by itself a while after the text has gone, or at once on any command, click or Escape.
class S200_Credits : public TJungleScreenBase
{
public:
    static constexpr int32_t kLineWidth = 950;
    static constexpr int32_t kTextDepth = 10;
    // Between the jungle's silence and the main menu with its tune.
    static constexpr int32_t kQuietMilliseconds = 800;

    S200_Credits();

    void OnEntered() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void OnLeave(bool& keepScreen) override;
    void ConnectCallbacks() override;
    // Escape, Return and space end the credits as a click does.
    void OnKeyDown(GFX::TKeyEvent& event) override;

    // The credits text created on entering, or null.
    GFX::TFontBlitter* GetCreditsText() const { return m_text; }

private:
    void ReturnToMainMenu();
    void StopAmbience();
    void LoadMenuMusic();

    // Owned by the blitter tree.
    GFX::TFontBlitter* m_text = nullptr;
    bool m_leaving = false;
    TTimedSteps m_goingBack;
};

} // namespace NoNo
