#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

struct TProfileState;

// What finishing a tutorial does to the player's profile and where the player goes next.
class TTutorialFinish
{
public:
    enum class TWhich
    {
        FirstPart,  // the two-part tutorial before the quest
        SecondPart, // the two-part tutorial after three levels
        Full,       // the whole course
    };
    enum class TNext
    {
        TempleSelection,
        StoryPage,
    };
    struct TResult
    {
        std::string logLine;
        TNext next = TNext::TempleSelection;
        // Temple selection: its entry mode; story page: the page's screen.
        int32_t templeMode = 0;
        std::string storyPage;
    };

    // Marks the tutorial done; the right-button option is given back by the tutorial's guard. The
    // caller saves the profiles and writes the log line.
    static TResult Apply(TProfileState& profile, TWhich which);
};

} // namespace NoNo
