#pragma once

#include <cstdint>

#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

// Builds the screen-script items that take clicks: "button", "iconbutton" and "checkbox". Each
// builder returns the blitter it made, already a child of the composite.
class TScreenButtonItems
{
public:
    explicit TScreenButtonItems(TScreenFactory& factory) : m_factory(factory) {}

    TBlitter* BuildButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildIconButton(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildCheckBox(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);

private:
    TScreenFactory& m_factory;
};

} // namespace GFX
