#pragma once

#include <cstdint>

namespace NoNo {

class IRegularClockScreen;
class TGameMenuPresenter;
class TMishapPresenter;
class TRegularLevelEnd;
class TScreenDecorations;
class TTimeDisplay;

// The game screen's clock: the ticks of its timers and the level's seconds, turned into the level's
// rules, the time picture, the wall's animations and the level's end.
class TRegularClock
{
public:
    static constexpr int32_t kClockTimer = 0;

    TRegularClock(IRegularClockScreen& screen, TScreenDecorations& decorations, TTimeDisplay& time,
                  TGameMenuPresenter& menu, TMishapPresenter& mishaps, TRegularLevelEnd& end, bool& handlerRunning);

    // A tick of one of the screen's timers.
    void OnTimer(int timerId);
    // A second of the level went by.
    void OnSecond();

private:
    void ReleaseFinishedGuidance();

    IRegularClockScreen& m_screen;
    TScreenDecorations& m_decorations;
    TTimeDisplay& m_time;
    TGameMenuPresenter& m_menu;
    TMishapPresenter& m_mishaps;
    TRegularLevelEnd& m_end;
    // Held by one guard in each of the screen's handlers while it runs.
    bool& m_handlerRunning;
};

} // namespace NoNo
