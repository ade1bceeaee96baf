#pragma once

#include <array>
#include <memory>

#include "engine/menus/SimpleMenuState.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TProgressBar;
}

namespace NoNo {

// The first screen of every run: clears what was drawn and loaded, shows the loading window while
// the resource scripts are built (from the graphics cache or afresh), one script a frame of the main
// loop, keeps it up for at least four seconds and then hands over to its successor with a fade. It
// takes no input, but the game's end asked for meanwhile is answered at the next frame: no further
// script is painted.
class S0_LoadingResources : public GFX::TSimpleMenuState
{
public:
    static constexpr int32_t kMinimumMilliseconds = 4000;
    static constexpr int32_t kProgressMaximum = 1183;
    // Painted in this order, each at the screen's scale, while the bar moves. The volcano of the
    // jungle backdrop smokes with the particle frames of the board; the arcade's high-score gems
    // ("highscoregems.krc", at 0.4 of the scale) join with the game screens.
    static constexpr std::array<const char*, 6> kPaintedScripts = {"resources-processed.krc", "fonts.krc",
                                                                   "resources-frontend.krc",  "game-screen.krc",
                                                                   "board-particles.krc",     "resources-temple.krc"};

    explicit S0_LoadingResources(std::shared_ptr<TAbstractState> successor);
    ~S0_LoadingResources() override;

    void OnEnter() override;
    void OnLeave(bool& keepScreen) override;

    void SetForceRebuild(bool force) { m_forceRebuild = force; }
    const std::shared_ptr<TAbstractState>& GetSuccessor() const { return m_successor; }
    // Not all pictures are there yet: no other screen can be shown.
    bool IsPainting() const { return m_painting; }

private:
    // A quit, or another screen, came first.
    bool IsSuperseded() const;
    void Paint(const char* script);
    void HandOver();

    std::shared_ptr<TAbstractState> m_successor;
    bool m_forceRebuild = false;
    bool m_painting = false;
    // The screen's own, gone with it.
    GFX::TProgressBar* m_progress = nullptr;
    TTimedSteps m_steps;
};

} // namespace NoNo
