#pragma once

#include "engine/menus/SimpleMenuState.h"

namespace NoNo {

// The farewell picture, shown for a second and a half when the player quits; then the game ends.
// Its two pictures take turns from one run to the next ("ShutDownScreenNext" counts the builds).
class S110_ShutDownScreen : public GFX::TSimpleMenuState
{
public:
    static constexpr int32_t kShowMilliseconds = 1500;
    static constexpr const char* kCountSetting = "ShutDownScreenNext";

    S110_ShutDownScreen();

    void BuildScreen() override;
    void OnEntered() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;

    // The picture shown for a stored build count: "shutdown-vantorel" + (count mod 2 + 1).
    static std::string PictureForCount(int64_t count);
};

// Shows a picture for a second and a half, then the main menu.
class S400_SplashScreen : public GFX::TSimpleMenuState
{
public:
    S400_SplashScreen();

    void OnEntered() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
};

} // namespace NoNo
