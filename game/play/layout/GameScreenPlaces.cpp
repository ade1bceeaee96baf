/*
 * Turns the tagged place groups of one screen script into a struct of scaled points and sizes. The
 * element is looked up in the screen factory's index, so no screen has to be built for it, and one
 * reader that knows the screen's name and scale serves each field.
 */
#include "game/play/layout/GameScreenPlaces.h"

#include "engine/screenscript/ScreenFactory.h"
#include "game/screens/ScreenPlaceReader.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

std::optional<TGameScreenPlaces> TGameScreenPlaces::Read(const std::string& screenId)
{
    const GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    const TiXmlElement* screen = factory != nullptr ? factory->FindIndexedElement(screenId) : nullptr;
    if (screen == nullptr)
        return std::nullopt;
    // The reader gets the scale once, here, so the values below need no further scaling.
    const TScreenPlaceReader read(*screen, screenId, GetScreenScale());
    TGameScreenPlaces places;
    places.boardArea = {read.Point("place-boardarea"), read.Width("place-boardarea"), read.Height("place-boardarea")};
    // The tags run from place-sunpath0 to place-sunpath4, in the order in which the path's points
    // are stored.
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
    // The group's height is used as the step from the temple name down to the stage number, not as
    // a size.
    places.stageLineStep = read.Height("place-stagebanner");
    places.gameOver = read.Point("place-gameover");
    places.handPulse = read.Point("place-handpulse");
    places.hammerPulse = read.Point("place-hammerpulse");
    return places;
}

} // namespace NoNo
