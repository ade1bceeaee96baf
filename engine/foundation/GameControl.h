#pragma once

#include <string>

#include "engine/foundation/Service.h"

namespace GFX {

// What the engine needs of the game's top object. The game implements it and registers the one
// instance as a TService<IGameControl>; the engine never includes a game header.
class IGameControl
{
public:
    virtual ~IGameControl() = default;

    // Builds the first screens and starts the state manager with the loading screen.
    virtual void StartFirstScreens() = 0;
    // The first call leads to the shut-down screen; later calls do nothing.
    virtual void RequestQuit() = 0;
    // A termination signal: the game ends as on a quit request, but asks the player nothing, as nobody is
    // there to answer.
    virtual void RequestTermination() { RequestQuit(); }
    // "owl", "hand", "hammer", "hourglass" or "gem"; any other name changes nothing.
    virtual void SetMouseCursorByName(const std::string& name) = 0;
    // The name of the cursor shown now; empty when the control keeps none.
    virtual std::string GetMouseCursorName() const { return {}; }
    // The current player's name, shown in place of "<PLAYERNAME>".
    virtual std::string GetPlayerName() const = 0;
};

} // namespace GFX
