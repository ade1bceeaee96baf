#pragma once

#include <array>
#include <string>

#include "game/screens/TempleMapRules.h"

namespace GFX {
class TCompositeBlitter;
class TDIBBlitter;
class TFontBlitter;
class TIconButtonBlitter;
} // namespace GFX

namespace NoNo {

// The tagged elements of the temple map, looked up once when its screen is built (ScreenElements.h).
// They belong to the screen: a screen built anew fills its struct anew.

// The statue's face and speech bubble. Every mood of the statue works on the same elements, so they
// are looked up with the screen, not with each mood.
struct TStatueElements
{
    GFX::TCompositeBlitter& bubble;
    GFX::TFontBlitter& text;
    GFX::TDIBBlitter& leftEye;
    GFX::TDIBBlitter& rightEye;
    GFX::TDIBBlitter& leftPupil;
    GFX::TDIBBlitter& rightPupil;
    GFX::TDIBBlitter& mouth;
    GFX::TIconButtonBlitter& nose;

    static TStatueElements From(GFX::TCompositeBlitter& screen, const std::string& screenName);
};

struct TTempleScreenElements
{
    static constexpr const char* kScreen = "s5_tempelauswahlscreen";

    // The developer's read-out in the corner.
    GFX::TFontBlitter& cursor;
    // The pedestal's two panel texts in the same place: the shown one fades out while the other fades
    // in with the next text, then the two change parts.
    GFX::TFontBlitter* shownPanelLabel = nullptr;
    GFX::TFontBlitter* waitingPanelLabel = nullptr;
    // Each temple's pictures, indexed by temple: its ruin, its renovated look and its glow.
    std::array<GFX::TDIBBlitter*, kTempleCount> ruins{};
    std::array<GFX::TDIBBlitter*, kTempleCount> renovated{};
    std::array<GFX::TDIBBlitter*, kTempleCount> glows{};
    // The click area laid over the temple the player plays in; a map without one is played by its
    // play button alone.
    GFX::TIconButtonBlitter* templeClick = nullptr;
    // The biplane carries the banner and its caption.
    GFX::TCompositeBlitter& plane;
    GFX::TDIBBlitter& banner;
    GFX::TDIBBlitter& bannerCaption;
    GFX::TDIBBlitter& balloon;
    GFX::TDIBBlitter* fern = nullptr;
    TStatueElements statue;

    static TTempleScreenElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

} // namespace NoNo
