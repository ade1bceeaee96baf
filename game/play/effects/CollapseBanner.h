#pragma once

#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// The banner over a collapse run's first board as it comes in: the temple's name and, below it, the
// run's words.
class TCollapseBanner
{
public:
    // The banner, still unseen (its fade waits for the caller); null when its font is missing.
    static GFX::TBlitter* Show(GFX::TCompositeBlitter& screen, float scale, const std::string& templeName,
                               const std::string& words);
};

} // namespace NoNo
