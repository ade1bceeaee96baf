#pragma once

#include <string>

#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

struct TGameOverBannerRoom;

// The words of a lost level over the board, on a plate that keeps them readable over a large board's
// tiles, placed where they cover none of the hints the player may still want to read.
class TGameOverBanner
{
public:
    static constexpr const char* kPlateImage = "gameover-plate";
    static constexpr const char* kBannerTag = "gameoverblitter";
    static constexpr const char* kPlateTag = "gameoverplate";

    // The words with their bottom middle at the anchor, then moved into the room (when it has a board);
    // null when the font is missing (written to the log: the level is lost all the same).
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& screen, const std::string& text, const GFX::TMyPoint& anchor,
                               const TGameOverBannerRoom* room);
    // The plate behind the words, centred on them; nothing without its picture.
    static void ShowPlate(GFX::TBlitter& banner);
};

} // namespace NoNo
