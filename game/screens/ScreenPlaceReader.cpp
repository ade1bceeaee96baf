/*
 * Looks up tagged places in a screen's XML element and returns their numbers in pixels. Each query
 * searches the tree afresh, reads one integer attribute and scales it; nothing is cached. The
 * reader holds a reference to the element, so the XML document must outlive it.
 */
#include "game/screens/ScreenPlaceReader.h"

#include <tinyxml.h>
#include <utility>

#include "engine/foundation/Exceptions.h"

namespace NoNo {
namespace {

// Searches depth first in document order, a child before its own descendants, so the first of two
// equal tags wins. The parent's own tag is not tested.
const TiXmlElement* FindTagged(const TiXmlElement& parent, const std::string& tag)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (const char* own = child->Attribute("tag"); own != nullptr && tag == own)
            return child;
        if (const TiXmlElement* inner = FindTagged(*child, tag))
            return inner;
    }
    return nullptr;
}

} // namespace

TScreenPlaceReader::TScreenPlaceReader(const TiXmlElement& screen, std::string screenId, float scale)
    : m_screen(screen), m_screenId(std::move(screenId)), m_scale(scale)
{
}

GFX::TMyPoint TScreenPlaceReader::Point(const std::string& tag) const
{
    return {Scaled(Number(tag, "xpos")), Scaled(Number(tag, "ypos"))};
}

int32_t TScreenPlaceReader::Width(const std::string& tag) const
{
    return Scaled(Number(tag, "width"));
}

int32_t TScreenPlaceReader::Height(const std::string& tag) const
{
    return Scaled(Number(tag, "height"));
}

const TiXmlElement& TScreenPlaceReader::Find(const std::string& tag) const
{
    if (const TiXmlElement* place = FindTagged(m_screen, tag))
        return *place;
    throw TFatalException("the screen " + m_screenId + " has no place " + tag);
}

int32_t TScreenPlaceReader::Number(const std::string& tag, const char* attribute) const
{
    int value = 0;
    // An attribute that is present but not a number fails here as well and gives the same message.
    if (Find(tag).QueryIntAttribute(attribute, &value) != TIXML_SUCCESS)
        throw TFatalException("the place " + tag + " of the screen " + m_screenId + " has no " + attribute);
    return value;
}

int32_t TScreenPlaceReader::Scaled(int32_t designUnits) const
{
    // The cast cuts toward zero: 101 units at scale 0.5 give 50, and -101 give -50.
    return int32_t(float(designUnits) * m_scale);
}

} // namespace NoNo
