#pragma once

#include <cstdint>
#include <string>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoardLayout;

// The carving of the temple being played, on the wall behind the board: it waits hidden while the
// level is played and comes out when the level is solved.
class TTempleCarving
{
public:
    static constexpr const char* kTag = "carving";
    static constexpr int32_t kRevealMs = 500;
    // Once out it stands in front of the board's tiles, behind the tally and what flies over the
    // screen.
    static constexpr int32_t kRevealedDepth = 19;

    // "hintergrund-zierde-<temple>.bmp"; temples past the last one use the last one's.
    static std::string ImageName(int32_t temple);
    // Puts the temple's carving on the element and hides it; without the picture the element stays as
    // the screen script made it.
    static void Prepare(GFX::TCompositeBlitter& screen, int32_t temple);
    // Fades the carving in, centred under the board's fields.
    static void Reveal(GFX::TCompositeBlitter& screen, const TBoardLayout& board);
};

} // namespace NoNo
