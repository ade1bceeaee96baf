#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/TimedSteps.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardVisuals;
struct TRegularScreenElements;

// What the mishaps need of the game screen they play on.
class IMishapScreen
{
public:
    virtual ~IMishapScreen() = default;
    // The screen's root; null while the state has no screen.
    virtual GFX::TCompositeBlitter* MishapStage() const = 0;
    virtual TBoard& GetBoard() = 0;
    // The board's looks on the screen; null before the board is drawn.
    virtual TBoardVisuals* MishapBoardVisuals() const = 0;
    // The professor holds the board's focus: he lets it go, not the mishap.
    virtual bool ProfessorHoldsBoard() const = 0;
    // The professor's screen while he stands, else null.
    virtual GFX::TCompositeBlitter* ProfessorStage() const = 0;
    virtual void PlaySound(const std::string& name) = 0;
};

// The player's two mistakes on the game screen: a sprung trap goes off with its shock, time penalty and
// smoke, and a smashed gem spins and shatters while the glue flies to it from the next pot; the board
// holds still (hints shown, the other fields taking no clicks) until either is over. Both are steps the
// host's frames advance; what is to follow a mishap waits in WhenOver. The tutorials answer mistakes in
// their own words: there the board only shows them.
class TMishapPresenter
{
public:
    using TThen = std::function<void()>;

    TMishapPresenter(IMishapScreen& screen, const TRegularScreenElements& elements)
        : m_screen(screen), m_elements(elements)
    {
    }

    void TrapTriggered(TBoardField& field, int32_t penaltySeconds);
    void GemBroken(TBoardField& field, int32_t glueLeft);
    // The pot of the glue fades; a gem being mended holds the board while the glue flies.
    void GlueUsed(int32_t glueLeft);
    // then runs once the mishap under way is over (at once when none is).
    void WhenOver(TThen then);
    bool IsPlaying() const { return m_steps.IsRunning(); }
    // The screen goes: nothing more of a mishap plays, and nothing waits for it.
    void Forget();
    // A ring turns over the pots still holding glue and their name stands beside them; both go with
    // the professor who explains them (after a while when he cannot be shown).
    void PointOutGluePots(int32_t glueLeft);

    static constexpr const char* kGluePotsRingTag = "gluepotsring";
    static constexpr const char* kGluePotsLabelTag = "gluepotslabel";

    static constexpr int32_t kGemSpinMs = 1500;
    static constexpr int32_t kMendMs = 1500;
    // How long the pots' name stays without the professor.
    static constexpr int32_t kGluePotsLabelMs = 9000;
    // The longest the mishap waits for the board's focus to come or go.
    static constexpr int32_t kBoardFocusLimitMs = 2000;

private:
    GFX::TBlitter* GluePot(int32_t index) const;
    // The steps of the board taking clicks again (the hints go unless the professor holds its focus),
    // then what waited for the mishap.
    void ReleaseBoard();
    // A step that waits while the board still plays its focus coming or going.
    void WaitForBoard();
    // On the host's frames; without a host at once.
    void Run();

    IMishapScreen& m_screen;
    const TRegularScreenElements& m_elements;
    TTimedSteps m_steps;
    std::vector<TThen> m_whenOver;
    // A smashed gem's glue is on its way; the pot's use waits for it.
    bool m_mending = false;
};

} // namespace NoNo
