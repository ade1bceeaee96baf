#pragma once

#include <memory>
#include <vector>

#include "engine/animation/BoostableLinearTIF.h"

namespace NoNo {

// The clock behind the time-lapse picture: the picture's animators and the sun's path each own one, and
// the game screen boosts and pauses them all. An animator or path that has run out drops its clock at
// once, so each clock takes itself off the screen's list when it goes.
class TTimeLapseClock : public GFX::TBoostableLinearTIF
{
public:
    using TList = std::vector<GFX::TBoostableLinearTIF*>;

    TTimeLapseClock(const GFX::TMyTime& start, const GFX::TMyTime& end, std::shared_ptr<TList> list);
    ~TTimeLapseClock() override;

private:
    std::shared_ptr<TList> m_list;
};

} // namespace NoNo
