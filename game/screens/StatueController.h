#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/TempleScreenElements.h"

class TAbstractState;
class TSimpleStateManager;

namespace GFX {
class TMenuStateBase;
}

namespace NoNo {

class IStatueCalendar;
class ITempleAudio;

// The talking statue of the temple map: it holds the statue's current mood and the sayings of the
// game's language, and picks the first mood of a visit. Its moods work on the statue's elements the map
// looked up when its screen was built.
class TStatueController
{
public:
    static constexpr const char* kTimesShownSetting = "timesshownstatue";

    // The statue's sounds go to the audio; it learns the date from the calendar.
    TStatueController(GFX::TMenuStateBase& host, const TStatueElements& elements, ITempleAudio& audio,
                      IStatueCalendar& calendar);
    ~TStatueController();
    TStatueController(const TStatueController&) = delete;
    TStatueController& operator=(const TStatueController&) = delete;

    void ChooseExpression(bool introduce);

    std::shared_ptr<TAbstractState> GetCurrentState() const;
    const std::vector<std::string>& GetSayings() const { return m_sayings; }

    // The values the statue keeps for one run of the game.
    static int32_t GetTimesShownCount();
    static int32_t GetDateCheckCount();

private:
    std::unique_ptr<TSimpleStateManager> m_states;
    GFX::TMenuStateBase* m_host;
    ITempleAudio* m_audio;
    IStatueCalendar* m_calendar;
    TStatueElements m_elements;
    std::vector<std::string> m_sayings;
};

} // namespace NoNo
