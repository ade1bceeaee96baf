/*
 * Builds labels, number displays and time displays from script elements. Each builder checks the
 * alignment and the font resource before it creates a widget, so a failure there leaves the
 * composite untouched. A label then gets optional settings one after the other: width limit, messy
 * alignment and the declared text box, which is stored on the label for a later fit check.
 */
#include "engine/screenscript/ScreenTextItems.h"

#include <array>
#include <optional>
#include <sstream>

#include "engine/foundation/Exceptions.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/TimeLCDBlitter.h"

namespace GFX {

namespace {

// "x1,y1,x2,y2": four integers, nothing else.
std::optional<std::array<int32_t, 4>> ParseTextBox(const std::string& value)
{
    // The zeros are placeholders; count tells how many edges were really read.
    std::array<int32_t, 4> edges{};
    std::istringstream in(value);
    std::string part;
    std::size_t count = 0;
    while (std::getline(in, part, ',')) {
        // The count is tested before anything is stored, so a fifth number ends the parse instead
        // of writing past the array: in "1,2,3,4,5" count is already 4 when "5" arrives.
        const std::optional<int32_t> number = count < edges.size() ? ParseScriptInteger(part) : std::nullopt;
        if (!number)
            return std::nullopt;
        edges[count++] = *number;
    }
    // Too few numbers are refused, and so is a box without area: "10,10,10,40" fails because its
    // right edge equals its left.
    if (count != edges.size() || edges[2] <= edges[0] || edges[3] <= edges[1])
        return std::nullopt;
    return edges;
}

} // namespace

// "textbox" (x1, y1, x2, y2 in script units around the label's own position) names the box a text
// must stay inside when no picture of its own shows that box, such as a caption strip painted into
// a page; only the text-fit check reads it.
void TScreenTextItems::ReadTextBox(const TiXmlElement& element, TFontBlitter& label) const
{
    // The std::string overload returns null only when the attribute is absent. An empty value
    // therefore goes on to the parser and is refused there.
    const std::string* value = element.Attribute(std::string("textbox"));
    if (value == nullptr)
        return;
    const std::optional<std::array<int32_t, 4>> edges = ParseTextBox(*value);
    if (!edges)
        throw ParseException("Invalid textbox " + *value + " in row " + std::to_string(element.Row()));
    // The script gives two corners, the rectangle wants an origin and a size. "-4,-2,96,18"
    // becomes origin (-4, -2) and size 100 by 20, each of the four then converted to screen units
    // on its own.
    label.SetTextBox(TMyRect(m_factory.Truncated((*edges)[0]), m_factory.Truncated((*edges)[1]),
                             m_factory.Truncated((*edges)[2] - (*edges)[0]),
                             m_factory.Truncated((*edges)[3] - (*edges)[1])));
}

TBlitter* TScreenTextItems::BuildLabel(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    TScreenFactory::CheckResource(font);
    const std::string text = TScreenFactory::GetStringAttribute(element, "text", " ");
    auto* label = new TFontBlitter(&composite, depth, font, text, m_factory.MakeStandingMotor(element), hotspot);
    // Zero, which is also the default, means no limit, so SetMaxWidth is not called for it.
    const int32_t maxLineWidth = m_factory.Truncated(ReadIntAttribute(element, "maxlinewidth", 0));
    if (maxLineWidth != 0)
        label->SetMaxWidth(maxLineWidth);
    const int32_t messyAlignment = ReadIntAttribute(element, "messyalignment", 0);
    if (messyAlignment != 0) {
        label->SetMessyAlignment(messyAlignment);
        // The jitter is applied when the lines are laid out.
        label->SetText(text);
    }
    ReadTextBox(element, *label);
    return label;
}

TBlitter* TScreenTextItems::BuildLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    TScreenFactory::CheckResource(font);
    const TLCDDisplayMode mode =
        LCDDisplayModeFromScriptWord(TScreenFactory::GetStringAttribute(element, "displaymode", ""));
    const int32_t digits = TScreenFactory::GetIntAttribute(element, "digits");
    const int32_t value = TScreenFactory::GetIntAttribute(element, "value");
    // The value leads and the digit count follows the mode; both are int32_t, so exchanging them
    // would compile.
    return new TLCDBlitter(value, mode, digits, font, &composite, depth, m_factory.MakeStandingMotor(element), hotspot);
}

TBlitter* TScreenTextItems::BuildTimeLCD(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const THotspot hotspot = TScreenFactory::ParseAlignment(element);
    const std::string font = TScreenFactory::GetStringAttribute(element, "fontres", "");
    TScreenFactory::CheckResource(font);
    // Unlike the plain number display, this one reads no display mode and no digit count.
    const int32_t value = TScreenFactory::GetIntAttribute(element, "value");
    return new TTimeLCDBlitter(value, font, &composite, depth, m_factory.MakeStandingMotor(element), hotspot);
}

} // namespace GFX
