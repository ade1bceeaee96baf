#pragma once

#include <cstdint>

namespace NoNo {

class TBoard;
class TLevelPlay;
struct TGameKey;

// What the input routing needs of the game screen it routes to.
class IRegularInputScreen
{
public:
    virtual ~IRegularInputScreen() = default;
    virtual TLevelPlay& GetPlay() = 0;
    virtual TBoard& GetBoard() = 0;
    virtual void Pause() = 0;
    virtual void OpenGameMenu() = 0;
    virtual void DismissProfessor(bool wait) = 0;
    // The developer's cheats, else the developer's keys; false when the key is none of them.
    virtual bool PlayDeveloperKey(const TGameKey& key) = 0;
    // The developer's skip over the next levels.
    virtual void SkipLevels(int32_t levels) = 0;
};

} // namespace NoNo
