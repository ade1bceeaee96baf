#pragma once

#include <cstdint>

#include "engine/screenscript/ScreenFactory.h"

namespace GFX {

class TFontBlitter;

// Builds the screen-script items that show text and numbers: "label", "lcd" and "timelcd". Each
// builder returns the blitter it made, already a child of the composite.
class TScreenTextItems
{
public:
    explicit TScreenTextItems(TScreenFactory& factory) : m_factory(factory) {}

    TBlitter* BuildLabel(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);
    TBlitter* BuildTimeLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth);

private:
    // The label's declared text box ("textbox"); ParseException for a value that is not four
    // integers x1,y1,x2,y2 with x1 < x2 and y1 < y2.
    void ReadTextBox(const TiXmlElement& element, TFontBlitter& label) const;

    TScreenFactory& m_factory;
};

} // namespace GFX
