#pragma once

#include <string>

#include "engine/menus/SimpleMenuState.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// A screen over the animated jungle: the ambience loop fades in when the screen is built and, on
// machines that are not slow, three layers of clouds drift across the screen's "animatedsky" and
// the volcano at its left smokes.
class TJungleScreenBase : public GFX::TSimpleMenuState
{
public:
    static constexpr const char* kAmbience = "jungle5.ogg";
    static constexpr int kAmbienceVolume = 80;
    static constexpr int32_t kAmbienceFadeMilliseconds = 3000;

    struct TCloudLayer
    {
        const char* tag;
        const char* image;
        int32_t depth;
        int32_t designY;
        int32_t periodMilliseconds;
        bool startsLeft; // the copy that starts one screen width to the left
    };
    static const TCloudLayer kCloudLayers[6];

    // The smoke's emitter: a line of this length (design units) running right from the point.
    static constexpr int32_t kSmokeDesignX = 36;
    static constexpr int32_t kSmokeDesignY = 357;
    static constexpr int32_t kSmokeDesignLength = 38;
    static constexpr int32_t kSmokeDepth = 5;

    explicit TJungleScreenBase(std::string screenName);

    void BuildScreen() override;

private:
    void StartAmbience();
    void AddClouds(GFX::TCompositeBlitter& sky);
    void AddVolcanoSmoke(GFX::TCompositeBlitter& sky);
};

} // namespace NoNo
