#pragma once

namespace NoNo {

class TBoard;
class TLevelPlay;

// What the game screen's clock needs of the screen it ticks on.
class IRegularClockScreen
{
public:
    virtual ~IRegularClockScreen() = default;
    virtual TLevelPlay& GetPlay() = 0;
    virtual TBoard& GetBoard() = 0;
    virtual bool IsProfessorUp() const = 0;
    virtual bool IsProfessorLeaving() const = 0;
    virtual void DismissProfessor(bool wait) = 0;
};

} // namespace NoNo
