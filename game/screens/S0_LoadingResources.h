#pragma once

#include <memory>

#include "engine/menus/SimpleMenuState.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

// The first screen of every run: clears what was drawn and loaded, shows the loading window while
// the resource scripts are built (from the graphics cache or afresh), keeps it up for at least four
// seconds on the main loop's frames and then hands over to its successor with a fade. It takes no
// input.
class S0_LoadingResources : public GFX::TSimpleMenuState
{
public:
    static constexpr int32_t kMinimumMilliseconds = 4000;
    static constexpr int32_t kProgressMaximum = 1183;

    explicit S0_LoadingResources(std::shared_ptr<TAbstractState> successor);
    ~S0_LoadingResources() override;

    void OnEnter() override;
    void OnLeave(bool& keepScreen) override;

    void SetForceRebuild(bool force) { m_forceRebuild = force; }
    const std::shared_ptr<TAbstractState>& GetSuccessor() const { return m_successor; }

private:
    // A quit, or another screen, came first.
    bool IsSuperseded() const;
    void HandOver();

    std::shared_ptr<TAbstractState> m_successor;
    bool m_forceRebuild = false;
    TTimedSteps m_holding;
};

} // namespace NoNo
