#pragma once

#include <optional>
#include <string>

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class IRegularEntryScreen;
class THudCounters;
class TRegularBoardLayer;
class TRegularPlayView;
class TTimeDisplay;
struct TGameScreenPlaces;
struct TRegularScreenElements;

// What a newly built game screen shows before play: its elements and places looked up, the counters and
// the time picture set from the level, the tool in hand, the music, and the quest's stage banner.
class TRegularEntry
{
public:
    struct TParts
    {
        TRegularScreenElements& elements;
        std::optional<TGameScreenPlaces>& places;
        THudCounters& hud;
        TTimeDisplay& time;
        TRegularPlayView& view;
        TRegularBoardLayer& boardLayer;
    };

    TRegularEntry(IRegularEntryScreen& screen, TParts parts) : m_screen(screen), m_parts(parts) {}

    // The screen was built (anew, for a box over the level that has gone: returning).
    void Prepare(GFX::TCompositeBlitter& screen, const std::string& screenName, bool gameScreen, bool returning);
    // The screen goes with its elements.
    void Forget();
    // The stage banner of a quest level; null without a level.
    GFX::TBlitter* ShowStageBanner(GFX::TCompositeBlitter* screen);

private:
    // The screen's elements and places, once per entry: on the game screen a missing one ends the entry
    // with the factory's fatal error. Of the two glue-pot layouts the one in use stays.
    void LookUpScreen(GFX::TCompositeBlitter& screen, const std::string& screenName, bool gameScreen, bool threePots);

    IRegularEntryScreen& m_screen;
    TParts m_parts;
};

} // namespace NoNo
