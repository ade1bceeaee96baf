#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/TrackableListener.h"
#include "game/play/tally/EndTallies.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TMenuStateBase;
} // namespace GFX

namespace NoNo {

// The end tallies of a collapse run drawn on the game screen: the level-complete overlay laid over
// the board, whose rows fade in, count and glow as the tallies ask. Its buttons (and the game
// screen's menu button, tagged "additionabort-menu" meanwhile) report their clicks to the run.
class TEndTallyOverlay : public ITallyStage, public GFX::TTrackableListener
{
public:
    static constexpr const char* kScreenName = "s62_s41complete";
    static constexpr int32_t kDepth = 14;

    // What the overlay asks of the game screen it lies on.
    struct THooks
    {
        std::function<void(const std::string& sample)> playSample;
        // The gems of the stage's goal fly off over the milliseconds, not waited for.
        std::function<void(int32_t milliseconds)> flyGemsUp;
        // The time display runs down the seconds left over the milliseconds, not waited for.
        std::function<void(int32_t milliseconds)> fastForwardTime;
        std::function<void(const GFX::TUserInteractionEvent& event, const std::string& command)> onClick;
    };

    // Lays the overlay over the state's screen, every element invisible but the end text and the
    // continue button, which fade in over one music period; the time display fades out. The arcade
    // stands on a shorter tablet, its total right under its two rows. Null when the state shows no
    // screen or the screen script has no overlay.
    static std::unique_ptr<TEndTallyOverlay> Open(GFX::TMenuStateBase& state, const std::string& endText,
                                                  int32_t musicPeriod, bool arcade, THooks hooks);
    ~TEndTallyOverlay() override;

    void Perform(const TTallyStep& step) override;
    int32_t UntilMusicSync() const override;

    GFX::TCompositeBlitter& GetOverlay() const { return *m_overlay; }
    // The elements of the overlay and of the game screen, found by tag; a missing one is fatal.
    GFX::TBlitter& Element(const std::string& tag) const;

private:
    TEndTallyOverlay(GFX::TMenuStateBase& state, GFX::TCompositeBlitter& overlay, int32_t musicPeriod, THooks hooks);
    void ConnectClicks();
    void FadeIn(GFX::TBlitter& element, int32_t milliseconds);
    void SwipeGlow(const TTallyStep& step);
    void SlideInMeter(int32_t milliseconds);
    void BonusGlows(const std::string& anchorTag);

    GFX::TMenuStateBase& m_state;
    // Owned by the game screen's blitter tree.
    GFX::TCompositeBlitter* m_overlay;
    int32_t m_musicPeriod;
    THooks m_hooks;
};

} // namespace NoNo
