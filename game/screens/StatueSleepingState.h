#pragma once

#include <cstddef>

#include "game/screens/StatueExpressionBase.h"

namespace NoNo {

// The statue's eyes droop and close; then it snores, and three sleep sprites rise from it every
// fourteen seconds for as long as it sleeps.
class TStatueSleepingState : public TStatueExpressionBase
{
public:
    static constexpr int32_t kSnoreStartMilliseconds = 5750;
    static constexpr int32_t kSnorePeriodMilliseconds = 14000;
    // In front of the map and the temples, behind the face's moving parts.
    static constexpr int32_t kSpriteDepth = 9;

    using TStatueExpressionBase::TStatueExpressionBase;

    void OnSnoreCycle();
    int32_t GetSnoreCycleCount() const { return m_snoreCycles; }
    // 0 open, 1 sleepy, 2 open again, 3 closed.
    std::size_t GetEyeStep() const { return m_eyeStep; }

protected:
    void OnEnter() override;

private:
    void OnFrame();

    GFX::TMyTime m_asleepSince;
    GFX::TMyTime m_nextSnore;
    std::size_t m_eyeStep = 0;
    int32_t m_snoreCycles = 0;
};

} // namespace NoNo
