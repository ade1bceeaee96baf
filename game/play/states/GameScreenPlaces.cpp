/*
 * Reads where things sit on the game screen from the screen's XML element, found by id in the
 * screen factory. Each place is an element with a known "tag" attribute, looked up at any depth,
 * and its numbers are scaled from design units as they are read. An unknown screen gives an empty
 * result, while a known screen that lacks a place or a number throws, so a returned set of places
 * is complete.
 */
#include "game/play/states/GameScreenPlaces.h"

#include <tinyxml.h>

#include "engine/foundation/Exceptions.h"
#include "engine/screenscript/ScreenFactory.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// Searches depth first in document order, so of two elements with the same tag the earlier one
// wins. The parent itself is not tested.
const TiXmlElement* FindTagged(const TiXmlElement& parent, const std::string& tag)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // An element without a tag cannot match, but its children are still searched below.
        if (const char* own = child->Attribute("tag"); own != nullptr && tag == own)
            return child;
        if (const TiXmlElement* inner = FindTagged(*child, tag))
            return inner;
    }
    return nullptr;
}

// One place of the screen in design units, read once; its numbers scaled on request.
class TPlaceReader
{
public:
    // Keeps a reference to the screen element, which must outlive the reader; Read uses it only
    // within its own call.
    TPlaceReader(const TiXmlElement& screen, std::string screenId) : m_screen(screen), m_screenId(std::move(screenId))
    {
    }

    GFX::TMyPoint Point(const std::string& tag) const
    {
        const TiXmlElement& place = Find(tag);
        return {Scaled(Number(place, tag, "xpos")), Scaled(Number(place, tag, "ypos"))};
    }
    int32_t Width(const std::string& tag) const { return Scaled(Number(Find(tag), tag, "width")); }
    int32_t Height(const std::string& tag) const { return Scaled(Number(Find(tag), tag, "height")); }

private:
    const TiXmlElement& Find(const std::string& tag) const
    {
        if (const TiXmlElement* place = FindTagged(m_screen, tag))
            return *place;
        throw TFatalException("the screen " + m_screenId + " has no place " + tag);
    }
    int32_t Number(const TiXmlElement& place, const std::string& tag, const char* attribute) const
    {
        int value = 0;
        // A missing attribute and one that is not an integer both end here. A written 0 is a valid
        // value and passes.
        if (place.QueryIntAttribute(attribute, &value) != TIXML_SUCCESS)
            throw TFatalException("the place " + tag + " of the screen " + m_screenId + " has no " + attribute);
        return value;
    }

    const TiXmlElement& m_screen;
    std::string m_screenId;
};

} // namespace

std::optional<TGameScreenPlaces> TGameScreenPlaces::Read(const std::string& screenId)
{
    const GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    // A missing factory is treated like an unknown screen: the caller gets nullopt rather than an
    // exception.
    const TiXmlElement* screen = factory != nullptr ? factory->FindIndexedElement(screenId) : nullptr;
    if (screen == nullptr)
        return std::nullopt;
    const TPlaceReader read(*screen, screenId);
    TGameScreenPlaces places;
    places.boardArea = {read.Point("place-boardarea"), read.Width("place-boardarea"), read.Height("place-boardarea")};
    // The array's size sets how many tags the screen must hold, numbered from place-sunpath0
    // without a gap; lengthening the array calls for more places in the XML.
    for (std::size_t i = 0; i < places.sunPath.size(); ++i)
        places.sunPath[i] = read.Point("place-sunpath" + std::to_string(i));
    places.leftDoorFrom = read.Point("place-leftdoor-from");
    places.leftDoorTo = read.Point("place-leftdoor-to");
    places.rightDoorFrom = read.Point("place-rightdoor-from");
    places.rightDoorTo = read.Point("place-rightdoor-to");
    places.gemPile = {read.Point("place-gempile"), read.Width("place-gempile"), read.Height("place-gempile")};
    places.professorHome = read.Point("place-professor");
    places.plainBubble = read.Point("place-plainbubble");
    places.plainBubbleWidth = read.Width("place-plainbubble");
    places.stageTitle = read.Point("place-stagebanner");
    places.stageTitleWidth = read.Width("place-stagebanner");
    // The banner's height serves as the distance from one title line to the next, not as the
    // height of a box.
    places.stageLineStep = read.Height("place-stagebanner");
    places.gameOver = read.Point("place-gameover");
    places.handPulse = read.Point("place-handpulse");
    places.hammerPulse = read.Point("place-hammerpulse");
    return places;
}

} // namespace NoNo
