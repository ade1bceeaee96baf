#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "game/model/HighScore.h"

namespace GFX {
class TUserInteractionEvent;
} // namespace GFX

namespace NoNo {

class ICollapseRunEndScreen;
class TBoard;
class TCollapsePlay;
class TEndTallies;
class TEndTallyOverlay;

// The end of a collapse run: its final score and row for the high-score table, and the tallies that
// count it out on the game screen, their buttons leading on.
class TCollapseRunEnd
{
public:
    TCollapseRunEnd(ICollapseRunEndScreen& screen, TCollapsePlay& play, TBoard& board, bool bonus);
    ~TCollapseRunEnd();

    // The run is over: the final score, then the tallies (or straight on without a screen).
    void Show(const std::string& text);
    // Whether the run's end has been counted (or given up for want of a board); marks it so and
    // tells whether it already was.
    bool MarkTallied() { return std::exchange(m_tallied, true); }
    bool IsTallied() const { return m_tallied; }
    // The final score of the finished run (-1 while it runs).
    int32_t GetFinalScore() const { return m_finalScore; }
    const THighScore& GetHighScoreEntry() const { return m_highScoreEntry; }
    const std::string& GetEndText() const { return m_endText; }
    // Null before the run's end and on a run without a screen.
    const TEndTallies* GetEndTallies() const { return m_endTallies.get(); }
    const TEndTallyOverlay* GetEndTallyOverlay() const { return m_tallyOverlay.get(); }
    // A click on the tallies' buttons: the first hurries them, the next leaves.
    void OnTallyClick(const GFX::TUserInteractionEvent& event, const std::string& command);
    // The screen goes: the tallies stop where they stand.
    void Detach();

private:
    // Counts the run's end on the game screen; false when there is no screen to count on.
    bool PlayEndTallies(const std::string& text, int32_t levelScore);

    ICollapseRunEndScreen& m_screen;
    TCollapsePlay& m_play;
    TBoard& m_board;
    const bool m_bonus;
    std::unique_ptr<TEndTallyOverlay> m_tallyOverlay;
    std::unique_ptr<TEndTallies> m_endTallies;
    bool m_leftTallies = false;
    int32_t m_finalScore = -1;
    bool m_tallied = false;
    std::string m_endText;
    THighScore m_highScoreEntry;
};

} // namespace NoNo
