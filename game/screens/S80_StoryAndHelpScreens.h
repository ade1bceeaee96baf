#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/menus/SimpleMenuState.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

// One full-screen page of the story (the comics), of the one-time help before a level, or an
// introduction (endless mode, bonus level). The page's name is its screen; "next" goes on to the
// following page of its sequence or starts what the page introduces.
class S80_StoryAndHelpScreens : public GFX::TSimpleMenuState
{
public:
    static constexpr const char* kAmbience = "jungle3.ogg";

    explicit S80_StoryAndHelpScreens(std::string page);

    void BuildScreen() override;
    void OnScreenBuilt() override;
    void OnEntered() override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void ConnectCallbacks() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnLeave(bool& keepScreen) override;

    // The timer that makes the second tutorial's board ready while the opening story is read.
    static constexpr int kPreparationTimer = 1;
    static constexpr int32_t kPreparationPeriodMs = 100;
    // How long the first temple's comic stays without its bubble before the next page comes.
    static constexpr int32_t kBubbleGoneMilliseconds = 5;

    const std::string& GetPage() const { return m_page; }
    int32_t GetPresses() const { return m_presses; }

    // The statue's thanks on the finale's map, translated, the player's name not yet inserted.
    static std::string StatueThanks();

private:
    void LeaveFor(const std::shared_ptr<TAbstractState>& next);
    void LeaveWithoutBubbleFor(const std::shared_ptr<TAbstractState>& next);
    void ShowTreasureMap();

    std::string m_page;
    TStoryPageElements m_elements;
    int32_t m_presses = 0;
    TTimedSteps m_leaving;
};

} // namespace NoNo
