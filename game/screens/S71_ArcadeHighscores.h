#pragma once

#include "game/model/HighScore.h"
#include "game/screens/FrontEndElements.h"
#include "game/screens/TJungleScreenBase.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

// The arcade's high-score table over the jungle. Given a finished game's entry it places the entry,
// marks its row, lets the rows below slide away, shows the entry in its place and celebrates with a
// gem fountain as strong as the place is good (the frames lead the entry in, the player may leave
// meanwhile). From here a new arcade game or the main menu.
class S71_ArcadeHighscores : public TJungleScreenBase
{
public:
    static constexpr int32_t kRowStep = 28;
    static constexpr int32_t kNameOffset = 10;
    static constexpr const char* kGemSounds[3] = {"gemparticles21.ogg", "gemparticles22.ogg", "gemparticles23.ogg"};

    S71_ArcadeHighscores();
    explicit S71_ArcadeHighscores(THighScore entry);

    void BuildScreen() override;
    void OnEntered() override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void OnLeave(bool& keepScreen) override;

    // Whether an entry of the score would enter the table (some row scores lower).
    static bool WouldBePlaced(const std::vector<THighScore>& table, int32_t score);
    // The fountain's emission factor for a place from 1 to 10: (11 - place) x 0.1.
    static float FountainRateFactor(int32_t place);

    const THighScore& GetEntry() const { return m_entry; }
    // The place the entry took on entering (0: none).
    int32_t GetPlace() const { return m_place; }

private:
    void StartFountain(int32_t place);
    void SlideRowsAway(int32_t place);
    void ShowEntryInLastRow();

    THighScore m_entry;
    int32_t m_place = 0;
    THighScoreElements m_elements;
    // The entry's way into its row.
    TTimedSteps m_entering;
};

} // namespace NoNo
