#pragma once

namespace NoNo {

class S40_GameMain;
class TBoard;
class TLevelPlay;

// What the level's opening needs of the game screen it opens.
class IRegularOpeningScreen
{
public:
    virtual ~IRegularOpeningScreen() = default;
    virtual S40_GameMain* GetOwner() const = 0;
    virtual TBoard& GetBoard() = 0;
    virtual TLevelPlay& GetPlay() = 0;
};

} // namespace NoNo
