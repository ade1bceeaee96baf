#pragma once

#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TFontBlitter;
class TIconButtonBlitter;
class TSliderBlitter;
class TTextAndIconButtonBlitter;
} // namespace GFX

namespace NoNo {

// The tagged elements of the tutorial screen, looked up once when it is built. They belong to the
// screen: the struct is filled anew whenever the screen is.
struct TTutorialScreenElements
{
    static constexpr const char* kScreen = "s13_tutorial";

    GFX::TFontBlitter* manual = nullptr;
    // The continue button; at the very end the menu button takes its tag and its part.
    GFX::TBlitter* next = nullptr;
    GFX::TCompositeBlitter* tools = nullptr;
    GFX::TIconButtonBlitter* hand = nullptr;
    GFX::TIconButtonBlitter* hammer = nullptr;
    GFX::TBlitter* skip = nullptr;
    GFX::TFontBlitter* step = nullptr;
    GFX::TTextAndIconButtonBlitter* menu = nullptr;

    static TTutorialScreenElements From(GFX::TCompositeBlitter& screen, const std::string& screenName = kScreen);
};

// The note that explains a mistake ("s13_tutorial_hint", or its variant above the field).
struct TTutorialNoteElements
{
    static constexpr const char* kScreen = "s13_tutorial_hint";
    static constexpr const char* kAboveScreen = "s13_tutorial_hint_above";

    GFX::TFontBlitter* hint = nullptr;
    GFX::TBlitter* close = nullptr;
    // The note's tablet: a click on it is no move on the board below.
    GFX::TBlitter* panel = nullptr;

    static TTutorialNoteElements From(GFX::TCompositeBlitter& note, const std::string& screenName);
};

// The tutorial's own menu ("s76_tutorialmenu").
struct TTutorialMenuElements
{
    static constexpr const char* kScreen = "s76_tutorialmenu";

    GFX::TSliderBlitter* sfx = nullptr;
    GFX::TSliderBlitter* music = nullptr;

    static TTutorialMenuElements From(GFX::TCompositeBlitter& menu, const std::string& screenName = kScreen);
};

} // namespace NoNo
