// Screen-script items that group or filter others: "compositeblitter", "bufferedcompositeblitter"
// and "blurfilter".
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/BlurFilterBlitter.h"
#include "engine/widgets/BufferedBlitter.h"

namespace GFX {

namespace {

// A buffer this large on a side is far beyond any screen of the game; a script asking for more is
// broken, and its buffer would not fit in memory.
constexpr int32_t kMaxBufferSide = 4096;

int32_t CheckedBufferSide(int32_t side, const char* name, const TiXmlElement& element)
{
    if (side <= 0 || side > kMaxBufferSide)
        throw ParseException(element.ValueStr() + " has an invalid " + name + " " + std::to_string(side) + " in row " +
                             std::to_string(element.Row()));
    return side;
}

} // namespace

TBlitter* TScreenFactory::BuildComposite(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    auto* group = new TCompositeBlitter(&composite, depth, MakeStandingMotor(element));
    BuildNestedComposite(element, *group);
    return group;
}

TBlitter* TScreenFactory::BuildBufferedComposite(const TiXmlElement& element, TCompositeBlitter& composite,
                                                 int32_t depth)
{
    const int32_t width = CheckedBufferSide(Scaled(GetIntAttribute(element, "width")), "width", element);
    const int32_t height = CheckedBufferSide(Scaled(GetIntAttribute(element, "height")), "height", element);
    auto* group = new TBufferedBlitter(&composite, depth, MakeStandingMotor(element), width, height);
    BuildNestedComposite(element, *group);
    return group;
}

TBlitter* TScreenFactory::BuildBlurFilter(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const int32_t width = Scaled(GetIntAttribute(element, "width"));
    const int32_t height = Scaled(GetIntAttribute(element, "height"));
    const int32_t radius = Scaled(GetIntAttribute(element, "radius"));
    // The filter keeps a table that grows with the radius; the drawing itself does not use it.
    if (radius < 0 || radius > kMaxBufferSide)
        throw ParseException("blurfilter has an invalid radius " + std::to_string(radius) + " in row " +
                             std::to_string(element.Row()));
    return new TBlurFilterBlitter(&composite, depth, MakeStandingMotor(element), TMyPoint(width, height), radius);
}

} // namespace GFX
