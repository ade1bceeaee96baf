#pragma once

namespace NoNo {

class IGameMusicOutput;
class S40_GameMain;
class TLevelPlay;

// What the way out of a level needs of the game screen it leaves.
class IRegularExitScreen
{
public:
    virtual ~IRegularExitScreen() = default;
    virtual S40_GameMain* GetOwner() const = 0;
    virtual TLevelPlay& GetPlay() = 0;
    // Where the screen's music goes.
    virtual IGameMusicOutput& Music() = 0;
    virtual bool IsPlayTest() const = 0;
};

} // namespace NoNo
