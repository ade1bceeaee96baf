#pragma once

#include <cstdint>
#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

struct TGameScreenPlaces;

// The banner over a quest level's board as it comes in: the temple's name and, one line below, the stage.
class TStageBanner
{
public:
    // The banner, still unseen (its fade waits for the caller); null when its font is missing (written
    // to the log: the level starts without it).
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& screen, const TGameScreenPlaces& places,
                               const std::string& templeName, int32_t stage);
};

} // namespace NoNo
