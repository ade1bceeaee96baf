#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "game/play/tally/LevelEndScreen.h"

namespace GFX {
class TBlitter;
} // namespace GFX

namespace NoNo {

class TGemCounter;
class TLevelPlay;
struct TProfileState;

// What the level-complete tally needs of the game screen it counts on.
class ILevelTallyScreen : public virtual ILevelEndScreen
{
public:
    virtual TLevelPlay& GetPlay() = 0;
    virtual TProfileState* PlayerProfile() const = 0;
    virtual void PlaySound(const std::string& name) = 0;
    // A pot of the glue display, the first one left; null past the pots.
    virtual GFX::TBlitter* TallyGluePot(int32_t index) const = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* GemPile() const = 0;
    // The professor's remark, he and his bubble standing clear of the rects.
    virtual void RemarkClearOf(const std::string& text, std::vector<GFX::TMyRect> keepClear) = 0;
    // The level is left for wherever the quest leads.
    virtual void LeaveForNextScreen() = 0;
};

} // namespace NoNo
