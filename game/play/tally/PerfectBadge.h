#pragma once

#include <cstdint>
#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The seal awarded for a level solved without a single mistake: it lands beside the tally's
// perfect-game row, grows from small and settles, lettered in the player's language.
class TPerfectBadge
{
public:
    static constexpr int32_t kDepth = 8;
    static constexpr int32_t kLandMilliseconds = 800;
    static constexpr int32_t kHurriedLandMilliseconds = 150;
    // Where it lands on the 1024 x 768 design screen.
    static constexpr int32_t kDesignX = 141;
    static constexpr int32_t kDesignY = 360;

    // "badge-anim-" + the language; a language without its own seal gets the English one.
    static std::string AnimationFor(const std::string& languageCode);
    // Null when the data set has no seal at all.
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& screen, float scale, const std::string& languageCode,
                               bool hurried);
};

} // namespace NoNo
