#pragma once

#include <array>
#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TEditBlitter;
class TFontBlitter;
class TLCDBlitter;
} // namespace GFX

namespace NoNo {

// The tagged elements of the game screen that the regular sub-state and its presenters work with,
// looked up once when the screen is entered. On the game screen every one must be there (a missing one
// ends in the screen factory's fatal error at entry); the tutorial's screen, which plays the same rules
// on a screen of its own, holds only some of them and leaves the others null.
struct TRegularScreenElements
{
    enum class TNeed
    {
        Every,
        WhatIsThere,
    };

    // The board and the gem pile are drawn into it.
    GFX::TCompositeBlitter* jewels = nullptr;
    GFX::TLCDBlitter* score = nullptr;
    GFX::TLCDBlitter* time = nullptr;
    GFX::TFontBlitter* levelDimensions = nullptr;
    GFX::TFontBlitter* comboInfo = nullptr;
    GFX::TBlitter* toolSlider = nullptr;
    GFX::TBlitter* sliderTop = nullptr;
    GFX::TBlitter* handButton = nullptr;
    GFX::TBlitter* hammerButton = nullptr;
    GFX::TBlitter* owlButton = nullptr;
    GFX::TBlitter* owlCoins = nullptr;
    // The pots of the layout in use, the first one left; the fourth is null in the three-pot layout.
    std::array<GFX::TBlitter*, 4> gluePots{};
    // The time picture: its layers (each animated by its tag's resource), the sun and the doors' room.
    std::array<GFX::TBlitter*, 4> timeLapseLayers{};
    GFX::TBlitter* sun = nullptr;
    GFX::TCompositeBlitter* doors = nullptr;
    // The developer's read-outs and jumps.
    GFX::TFontBlitter* levelCounter = nullptr;
    GFX::TFontBlitter* guessCounter = nullptr;
    GFX::TFontBlitter* mistakeCounter = nullptr;
    GFX::TEditBlitter* jumpToLevel = nullptr;
    GFX::TBlitter* skip = nullptr;
    GFX::TBlitter* skipTen = nullptr;
    // The first tips, which later levels leave out.
    std::array<GFX::TBlitter*, 3> tooltips{};

    static constexpr const char* kTimeLapseLayerTags[] = {"timelapse-hintergrund", "timelapse-vordergrund",
                                                          "timelapse-fenstergluehen", "timelapse-wolken"};

    // Looks the elements up; of the two glue-pot layouts the chosen one stays (its pots take the tags
    // "glue0" … by which the tally finds them) and the other goes.
    static TRegularScreenElements Look(GFX::TCompositeBlitter& screen, const std::string& screenName, TNeed need,
                                       bool threePots);
    // Developer read-outs and jumps, all of them.
    std::array<GFX::TBlitter*, 6> DeveloperElements() const;
};

} // namespace NoNo
