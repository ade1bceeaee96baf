#pragma once

#include <cstdint>

namespace NoNo {

class ILevelModeRules;
class TLevelEnding;
struct TLevelState;

// The level's clock: the seconds left count down while it runs, the warning phase near the end, the
// penalties and gifts of time, and the loss when it runs out. The combo note beside it fades with it.
class TLevelClock
{
public:
    TLevelClock(TLevelState& state, const ILevelModeRules& rules, TLevelEnding& ending);

    void Pause();
    void Resume();
    bool IsPaused() const;
    // The once-a-second count; processingInput is false while frames run inside another handler.
    void OnSecond(bool processingInput);
    // Takes the seconds off the clock; the display counts over the duration.
    void FastForward(int32_t seconds, int32_t durationMs);
    // Gives seconds back.
    void Rewind(int32_t durationMs, int32_t seconds);
    // The combo note shows for a few seconds of the running clock.
    void ShowComboInfo();

private:
    TLevelState& m_state;
    const ILevelModeRules& m_rules;
    TLevelEnding& m_ending;
    int32_t m_comboInfoCountdown = 0;
};

} // namespace NoNo
