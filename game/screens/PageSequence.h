#pragma once

// Where the "next" button of a story, help or comic page leads, decided from the page's name alone,
// so that the sequences can be read and tested as one table; the page screen turns the decision
// into the next state.

#include <cstdint>
#include <string>

namespace NoNo {

enum class TPageStepKind
{
    NextPage,        // the page named in `page`
    ArcadeGame,      // the endless arcade game
    BonusLevel,      // the bonus level after the profile's temple
    SecondTutorial,  // the opening story is over: the second tutorial
    TempleSelection, // the temple map in `templeMode`
    NextMenuState,   // what the flow chooses next
    StayOnPage,      // the finale's first press: the map appears on the same page
    EndScreen,       // the finale is over
    ProfileLevel     // a help page: the level at the profile's level index
};

struct TPageStep
{
    TPageStepKind kind = TPageStepKind::ProfileLevel;
    std::string page;
    uint32_t templeMode = 0;

    friend bool operator==(const TPageStep&, const TPageStep&) = default;
};

// The step after "next" on the page; `presses` counts the earlier presses on the same page.
TPageStep DecidePageStep(const std::string& page, int32_t presses);

// Whether "next" pressed on the page and the pages after it leads to the second tutorial.
bool PageLeadsToSecondTutorial(const std::string& page);

// The bonus level after the temple: "bonuslevel" + (temple - 1) + ".lv", never below bonuslevel0.
std::string BonusLevelFileName(int32_t temple);

// The pages over which the jungle ambience plays.
bool PagePlaysAmbience(const std::string& page);

} // namespace NoNo
