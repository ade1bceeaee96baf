#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

class TLevelPlay;
struct TProfileState;

// The professor's reminders of two ways of playing a player may not have found: dragging over
// several fields in one stroke, and switching between hand and hammer with the right mouse button or
// the wheel. A level solved without them counts up the profile's tally; now and then, when a level is
// entered, the tally brings the reminder (each shows once per profile, as the professor's one-time
// explanations do).
class TUsageReminders
{
public:
    // The one-time explanation numbers of the two reminders.
    static constexpr int32_t kDragExplanation = 6;
    static constexpr int32_t kRightButtonExplanation = 7;

    // From these level indexes on the tallies count (the integer resources "s83_hint" and "s84_hint");
    // a missing one never counts and never reminds.
    struct TLevels
    {
        int32_t drag = INT32_MAX;
        int32_t rightButton = INT32_MAX;
    };
    static TLevels ReadLevels();

    enum class TReminder
    {
        None,
        Drag,
        RightButton,
    };
    // Which reminder an entry offers (the right button's first); the caller offers it.
    static TReminder Choose(const TProfileState& profile, const TLevels& levels);
    // Offers the entry's reminder through the professor's one-time explanation and starts its tally
    // afresh; true when the professor shows it (he holds the board until he is closed). While he is
    // up already, the reminder waits for a later entry.
    static bool OfferAtEntry(TLevelPlay& play, const TLevels& levels);

    // How the level was solved, for the tallies.
    struct TSolvedLevel
    {
        bool dragged = false;
        bool toolSwitchedByMouse = false;
        bool hammerUsed = false;
    };
    static void CountSolved(TProfileState& profile, const TLevels& levels, const TSolvedLevel& solved);

    static std::string DragText();
    static std::string RightButtonText();
};

} // namespace NoNo
