#include "engine/screenscript/ScreenGroupItems.h"

#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/render/CompositeBlitter.h"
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

TBlitter* TScreenGroupItems::BuildComposite(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    auto* group = new TCompositeBlitter(&composite, depth, m_factory.MakeStandingMotor(element));
    m_factory.BuildNestedComposite(element, *group);
    return group;
}

TBlitter* TScreenGroupItems::BuildBufferedComposite(const TiXmlElement& element, TCompositeBlitter& composite,
                                                    int32_t depth)
{
    const int32_t width =
        CheckedBufferSide(m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "width")), "width", element);
    const int32_t height =
        CheckedBufferSide(m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "height")), "height", element);
    auto* group = new TBufferedBlitter(&composite, depth, m_factory.MakeStandingMotor(element), width, height);
    m_factory.BuildNestedComposite(element, *group);
    return group;
}

TBlitter* TScreenGroupItems::BuildBlurFilter(const TiXmlElement& element, TCompositeBlitter& composite, int32_t depth)
{
    const int32_t width = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "width"));
    const int32_t height = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "height"));
    const int32_t radius = m_factory.Scaled(TScreenFactory::GetIntAttribute(element, "radius"));
    // The filter keeps a table that grows with the radius; the drawing itself does not use it.
    if (radius < 0 || radius > kMaxBufferSide)
        throw ParseException("blurfilter has an invalid radius " + std::to_string(radius) + " in row " +
                             std::to_string(element.Row()));
    return new TBlurFilterBlitter(&composite, depth, m_factory.MakeStandingMotor(element), TMyPoint(width, height),
                                  radius);
}

} // namespace GFX
