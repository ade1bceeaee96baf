#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The title of the solved picture, in big letters above the board, fading in under a sweep of light.
class TLevelSolutionCaption
{
public:
    static constexpr int32_t kDepth = 14;
    static constexpr int32_t kFadeInMilliseconds = 300;
    static constexpr const char* kTag = "LevelSolutionblitter";

    // Above `top` (the centre of the middle column's top field) by the larger of the cell and 40
    // design units, and above `hintsTop` (the highest column hint) so that no hint is covered; kept
    // below the screen's top band and, when it would reach past the space right of the board,
    // centred over the playing area. The sweep runs over `sweepMs`. Null for an empty title or a
    // data set without the font.
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& screen, const std::string& title, const GFX::TMyPoint& top,
                               int32_t hintsTop, int32_t cellSize, float scale, int32_t sweepMs);
};

} // namespace NoNo
