#pragma once

#include <cstdint>

#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

// Builds the screen-script items that group or filter others: "compositeblitter",
// "bufferedcompositeblitter" and "blurfilter". Each builder returns the blitter it made, already a
// child of the composite.
class TScreenGroupItems
{
public:
    explicit TScreenGroupItems(TScreenFactory& factory) : m_factory(factory) {}

    TBlitter* BuildComposite(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildBufferedComposite(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildBlurFilter(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);

private:
    TScreenFactory& m_factory;
};

} // namespace GFX
