#pragma once

namespace NoNo {

class IGameMusicOutput;
class S40_GameMain;
class TBoard;
class TLevelPlay;
struct TProfileState;

// What the game screen's entry needs of the screen it sets up.
class IRegularEntryScreen
{
public:
    virtual ~IRegularEntryScreen() = default;
    virtual TLevelPlay& GetPlay() = 0;
    virtual TBoard& GetBoard() = 0;
    virtual S40_GameMain* GetOwner() const = 0;
    virtual TProfileState* PlayerProfile() const = 0;
    // Where the screen's music goes.
    virtual IGameMusicOutput& Music() = 0;
    // The level's seconds reach the screen's clock from now on.
    virtual void ConnectSecondTicks() = 0;
};

} // namespace NoNo
