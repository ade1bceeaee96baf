#pragma once

#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TSliderBlitter;
} // namespace GFX

namespace NoNo {

// The tagged elements of the level editor's screen, looked up once when it is built.
struct TLevelEditorElements
{
    static constexpr const char* kScreen = "s32_leveleditor";

    // The picture conversion's tolerance, shown once a conversion is asked for.
    GFX::TSliderBlitter* tolerance = nullptr;
    // What the empty well says to do.
    GFX::TBlitter* emptyWell = nullptr;

    static TLevelEditorElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

} // namespace NoNo
