#pragma once

#include <cstdint>

#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

// Builds the screen-script items that take input: "editfield", "slider" and "listbox". Each builder
// returns the blitter it made, already a child of the composite.
class TScreenInputItems
{
public:
    explicit TScreenInputItems(TScreenFactory& factory) : m_factory(factory) {}

    TBlitter* BuildEditField(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildSlider(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildListBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);

private:
    TScreenFactory& m_factory;
};

} // namespace GFX
