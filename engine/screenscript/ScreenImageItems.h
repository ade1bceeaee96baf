#pragma once

#include <cstdint>

#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

// Builds the screen-script items that show images: "bitmap", "progressbar" and "tooltiparea". Each
// builder returns the blitter it made, already a child of the composite.
class TScreenImageItems
{
public:
    explicit TScreenImageItems(TScreenFactory& factory) : m_factory(factory) {}

    TBlitter* BuildBitmap(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildProgressBar(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildToolTipArea(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);

private:
    TScreenFactory& m_factory;
};

} // namespace GFX
