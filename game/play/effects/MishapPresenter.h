#pragma once

#include <cstdint>

namespace NoNo {

class S41_Regular;
class TBoardField;

// The player's two mistakes on the game screen: a sprung trap goes off with its shock, time penalty and
// smoke, and a smashed gem spins and shatters while the glue flies to it from the next pot; the board
// holds still (hints shown, clicks dropped) until either is over. The tutorials answer mistakes in their
// own words: there the board only shows them.
class TMishapPresenter
{
public:
    explicit TMishapPresenter(S41_Regular& screen) : m_screen(screen) {}

    void TrapTriggered(TBoardField& field, int32_t penaltySeconds);
    void GemBroken(TBoardField& field, int32_t glueLeft);
    // The pot of the glue fades; a gem being mended holds the board while the glue flies.
    void GlueUsed(int32_t glueLeft);
    // A ring turns over the pots still holding glue and their name stands beside them; both go with
    // the professor who explains them (after a while when he cannot be shown).
    void PointOutGluePots(int32_t glueLeft);

    static constexpr const char* kGluePotsRingTag = "gluepotsring";
    static constexpr const char* kGluePotsLabelTag = "gluepotslabel";

    static constexpr int32_t kGemSpinMs = 1500;
    static constexpr int32_t kMendMs = 1500;
    // How long the pots' name stays without the professor.
    static constexpr int32_t kGluePotsLabelMs = 9000;

private:
    // The board takes clicks again: the hints go unless the professor holds its focus.
    void ReleaseBoard();

    S41_Regular& m_screen;
    // A smashed gem's glue is on its way; the pot's use waits for it.
    bool m_mending = false;
};

} // namespace NoNo
