#pragma once

#include <string>

namespace GFX
{

// What the engine needs of the game's top object. The game implements it and registers the one
// instance; the engine never includes a game header.
class IGameControl
{
public:
    virtual ~IGameControl() = default;

    // Builds the first screens and starts the state manager with the loading screen.
    virtual void StartFirstScreens() = 0;
    // The first call leads to the shut-down screen; later calls do nothing.
    virtual void RequestQuit() = 0;
    // "owl", "hand", "hammer", "hourglass" or "gem"; any other name changes nothing.
    virtual void SetMouseCursorByName(const std::string& name) = 0;
    // The current player's name, shown in place of "<PLAYERNAME>".
    virtual std::string GetPlayerName() const = 0;

    static IGameControl* Get() { return s_instance; }
    static void Set(IGameControl* control) { s_instance = control; }

private:
    static inline IGameControl* s_instance = nullptr;
};

} // namespace GFX
