#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardRow;
class TLevelPlay;
struct TGameScreenPlaces;
struct TProfileState;
struct TRegularScreenElements;

// What the professor needs of the screen he stands on.
class IProfessorScreen
{
public:
    virtual ~IProfessorScreen() = default;
    // The screen's root; null while the state has no screen.
    virtual GFX::TCompositeBlitter* ProfessorStageParent() const = 0;
    virtual TBoard& GetBoard() = 0;
    virtual TLevelPlay& GetPlay() = 0;
    // Null without the screen script's places.
    virtual const TGameScreenPlaces* ProfessorPlaces() const = 0;
    // While not empty, he and his bubbles stand clear of these (the level-complete tally).
    virtual const std::vector<GFX::TMyRect>& ProfessorKeepClear() const = 0;
    virtual GFX::TMyRect GetBoardArea() const = 0;
    // The solved level's finish is under way: his leaving gives the board back to nobody.
    virtual bool IsLevelFinishing() const = 0;
    virtual TProfileState* PlayerProfile() const = 0;
    virtual void PlaySound(const std::string& name) = 0;
    // The buttons of his bubble take clicks.
    virtual void ConnectProfessorButtons() = 0;
};

// The professor on the game screen: he rises beside the board (or stands clear of the tally), speaks in
// the bubble his words fit, may hold the board's focus on a field while he explains it, and sinks away
// again. Without his screen his words still reach the player as a plain caption. His rise and his
// leaving are steps the host's frames advance; what a caller does once he stands, or once he is gone,
// it hands over as `then`.
class TProfessorPresenter
{
public:
    using TThen = std::function<void()>;

    TProfessorPresenter(IProfessorScreen& screen, const TRegularScreenElements& elements)
        : m_screen(screen), m_elements(elements)
    {
    }

    // He rises beside the board (holding it with the focus, the field explained) and speaks; then runs
    // once he stands and speaks (at once when he is up already, or nothing is to rise).
    void Show(const std::string& text, bool closeButtons, bool focus, TBoardField* field, bool professorButton,
              TThen then = {});
    // He says the text, rising first when he is not up; during his rise he says it once he stands.
    void Say(const std::string& text, bool closeButtons, bool professorButton, TThen then = {});
    // He leaves once he has fully appeared (a close without wait given during his rise: as soon as he
    // stands). With wait his leaving keeps the clock and the board his for kLeavingMs; a leave without
    // wait meanwhile ends that at once. then runs once he has let go (at once when he does not leave).
    void Dismiss(bool wait, TThen then = {});
    bool IsUp() const { return m_professor != nullptr; }
    // His screen while he stands in it: what it holds goes when he does. Null while he is away or
    // speaks as a plain caption.
    GFX::TCompositeBlitter* GetStage() const;
    // He holds the board's focus (the clock stands, the hints show).
    bool HasFocus() const { return m_focus; }
    bool IsLeaving() const { return m_dismissing; }
    bool IsRising() const { return m_rise.IsRunning(); }
    // then runs once he stands (at once when he is not rising).
    void WhenUp(TThen then);
    // His word as a level comes in: on the quest's first level, fresh, that the player goes on alone
    // (or with less time in a later cycle); after a suspended game that could not be read, that the
    // level starts anew.
    void GreetAtEntry(bool suspensionUnreadable);
    // The idle help: the first line he can explain (kinds first to last), else once a level the advice
    // to use an owl.
    void OfferHelp(int32_t firstKind, int32_t lastKind, bool owlTip);
    // He explains the line by the kind's deduction and guides the player through it; false when the
    // line has nothing to explain.
    bool ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind);
    bool WasHelpOffered() const { return m_helpOffered; }
    // The screen goes: what he stood in goes with it, and what was to follow his rise or his leaving.
    void Forget();

    static constexpr const char* kFullyAppearedTag = "FullyAppeared";
    static constexpr int32_t kRiseMs = 500;
    static constexpr int32_t kLeavingMs = 1200;
    // The longest he waits for the board's focus to come or go before he moves.
    static constexpr int32_t kBoardFocusLimitMs = 2000;

private:
    // His rise from below the screen to where he stands.
    GFX::TMyPoint ChooseStand(GFX::TCompositeBlitter& professor, const GFX::TMyRect& whole);
    void ShowPlainCaption(const std::string& text);
    void SpeakInBubble(GFX::TCompositeBlitter& professor, const std::string& text, bool closeButtons,
                       bool professorButton);
    // He stands: his button follows him, he says the last words asked for, and what waited for him runs.
    void Risen();
    // He walks off and fades, and the guided line and the explanation's highlights go.
    void WalkOff(GFX::TBlitter* professor);
    // His leaving is over: the board and the clock go back to the play.
    void LetGo();
    // On the host's frames; without a host at once.
    static void Run(TTimedSteps& steps);

    struct TWords
    {
        std::string text;
        bool closeButtons = false;
        bool professorButton = false;
    };

    IProfessorScreen& m_screen;
    const TRegularScreenElements& m_elements;
    TTimedSteps m_rise;
    TTimedSteps m_leaving;
    // What he says once he stands, and what runs then.
    TWords m_words;
    std::vector<TThen> m_whenUp;
    // Asked to leave during his rise.
    std::optional<bool> m_leaveWhenUp;
    std::vector<TThen> m_whenGone;
    // His screen, or the plain caption; null while he is away.
    GFX::TBlitter* m_professor = nullptr;
    bool m_focus = false;
    bool m_dismissing = false;
    bool m_helpOffered = false;
};

} // namespace NoNo
