#pragma once

#include <cstdint>
#include <string>

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardVisuals;
class TLevelPlay;
struct TProfileState;

// What the play view needs of the game screen it shows the rules' reports on. The board's outcomes, the
// lost level's banner and the tool buttons' pulses are the screen's to show: a mode answers them in its
// own way (the tutorial to its step script, the collapse in its tallies).
class IRegularPlayScreen
{
public:
    virtual ~IRegularPlayScreen() = default;
    // Null while the state has no screen.
    virtual GFX::TCompositeBlitter* ViewStage() const = 0;
    virtual TBoard& GetBoard() = 0;
    virtual TLevelPlay& GetPlay() = 0;
    virtual TProfileState* PlayerProfile() const = 0;
    virtual bool IsPlayTest() const = 0;
    // Null until the board's looks are made.
    virtual TBoardVisuals* ViewBoardVisuals() const = 0;

    // A found gem flies from its field onto the gem counter.
    virtual void GemFound(TBoardField& field) = 0;
    virtual void TrapBroken(TBoardField& field) = 0;
    virtual void TrapTriggered(TBoardField& field, int32_t penaltySeconds) = 0;
    virtual void GemBroken(TBoardField& field, int32_t glueLeft) = 0;
    virtual void ShowGameOver(const std::string& text) = 0;
    // A ring pulses over the tool's button until the tool is chosen or the next pulse comes.
    virtual void PulseHandButton() = 0;
    virtual void PulseHammerButton() = 0;
};

} // namespace NoNo
