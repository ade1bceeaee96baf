#include "game/play/rules/LevelClock.h"

#include <algorithm>

#include "engine/foundation/Translation.h"
#include "game/play/rules/LevelEnding.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

constexpr int32_t kComboInfoSeconds = 3;

} // namespace

TLevelClock::TLevelClock(TLevelState& state, const ILevelModeRules& rules, TLevelEnding& ending)
    : m_state(state), m_rules(rules), m_ending(ending)
{
}

void TLevelClock::Pause()
{
    m_state.clockPaused = true;
}

void TLevelClock::Resume()
{
    m_state.clockPaused = false;
}

bool TLevelClock::IsPaused() const
{
    return m_state.clockPaused;
}

void TLevelClock::OnSecond(bool processingInput)
{
    if (m_state.clockPaused || m_state.end != TLevelEnd::Running)
        return;
    int32_t& secondsLeft = m_state.progress.secondsLeft;
    // The count stops at 0: -1 is left to a penalty that took more than the time there was, and a
    // clock that ran out while frames ran inside another handler ends the level at the next second.
    if (secondsLeft > 0)
        --secondsLeft;
    m_state.view.TimeChanged(std::max(secondsLeft, 0), 0);
    const int32_t warning = m_rules.GetTimeWarningSeconds();
    if (secondsLeft >= 1 && secondsLeft <= warning)
        m_state.view.TimeWarning(secondsLeft, warning);
    if (m_comboInfoCountdown > 0 && --m_comboInfoCountdown == 0)
        m_state.view.SetComboInfo("");
    if (secondsLeft <= 0 && processingInput)
        m_ending.LoseLevel(TLevelEnd::TimeOut);
}

void TLevelClock::FastForward(int32_t seconds, int32_t durationMs)
{
    seconds = std::max(seconds, 0);
    int32_t& secondsLeft = m_state.progress.secondsLeft;
    // A clock that has run out stays where it stopped: the loss is the time-out's, not a penalty's.
    if (secondsLeft > 0) {
        if (seconds > secondsLeft)
            secondsLeft = -1;
        else
            secondsLeft = secondsLeft - seconds + std::max(durationMs, 0) / 1000;
    }
    m_state.view.TimeChanged(std::max(secondsLeft, 0), durationMs);
    m_state.view.TimeLapseMoved(seconds, durationMs);
}

void TLevelClock::Rewind(int32_t durationMs, int32_t seconds)
{
    seconds = std::max(seconds, 0);
    int32_t& secondsLeft = m_state.progress.secondsLeft;
    secondsLeft = AddToScore(secondsLeft, int64_t(seconds) - std::max(durationMs, 0) / 1000);
    m_state.view.TimeChanged(secondsLeft, durationMs);
    m_state.view.TimeLapseMoved(-seconds, durationMs);
}

void TLevelClock::ShowComboInfo()
{
    m_state.view.SetComboInfo(GFX::TranslateText("Combos:"));
    m_comboInfoCountdown = kComboInfoSeconds;
}

} // namespace NoNo
