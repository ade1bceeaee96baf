/*
 * Reads the caption places of the temple map out of the screen script. Read finds the screen's
 * element through the factory, and From turns its tagged groups into points at the given scale.
 */
#include "game/screens/TempleScreenPlaces.h"

#include <tinyxml.h>

#include "engine/screenscript/ScreenFactory.h"
#include "game/screens/ScreenPlaceReader.h"

namespace NoNo {

std::optional<TTempleScreenPlaces> TTempleScreenPlaces::Read(float scale, const std::string& screenId)
{
    const GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    const TiXmlElement* screen = factory != nullptr ? factory->FindIndexedElement(screenId) : nullptr;
    // A missing factory ends here too, since it leaves screen null.
    if (screen == nullptr)
        return std::nullopt;
    return From(*screen, screenId, scale);
}

TTempleScreenPlaces TTempleScreenPlaces::From(const TiXmlElement& screen, const std::string& screenId, float scale)
{
    const TScreenPlaceReader read(screen, screenId, scale);
    TTempleScreenPlaces places;
    places.upperCaption = {read.Point("place-caption-upper-first"), read.Point("place-caption-upper-second")};
    places.lowerCaption = {read.Point("place-caption-lower-first"), read.Point("place-caption-lower-second")};
    places.captionLeft = read.Point("place-caption-room").x;
    // The room is kept as two edges: a left edge of 40 and a width of 500 give 40 to 540.
    places.captionRight = places.captionLeft + read.Width("place-caption-room");
    return places;
}

} // namespace NoNo
