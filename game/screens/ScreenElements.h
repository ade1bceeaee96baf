#pragma once

#include <string>

#include "engine/menus/MenuStateBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/TypedBlitterLookup.h"

namespace NoNo {

// A screen's tagged elements are looked up once, when its screen is built, into a struct of that
// screen's own (each with a `From(screen)`). A tag the script lost, or gave to an element of another
// kind, then stops the game where the screen is built, naming the screen script and the tag, and
// the test that builds every screen finds it before a player does.

// The element of the tag in the built screen, as the class the screen works with.
template <class T = GFX::TBlitter>
T& RequireElement(GFX::TCompositeBlitter& screen, const std::string& screenName, const std::string& tag)
{
    return GFX::GetTypedBlitter<T>(screen, tag, screenName);
}

// The same for an element some builds of the screen leave out: null when there is none.
template <class T = GFX::TBlitter>
T* OptionalElement(GFX::TCompositeBlitter& screen, const std::string& screenName, const std::string& tag)
{
    return GFX::FindTypedBlitter<T>(screen, tag, screenName);
}

// The element in a state's screen; a state without its screen has none of its elements.
template <class T = GFX::TBlitter> T& RequireElement(GFX::TMenuStateBase& state, const std::string& tag)
{
    GFX::TCompositeBlitter* screen = state.GetScreen();
    if (screen == nullptr)
        GFX::ReportMissingBlitter(tag, state.GetScreenName());
    return RequireElement<T>(*screen, state.GetScreenName(), tag);
}

} // namespace NoNo
