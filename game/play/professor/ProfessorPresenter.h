#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/Rect.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class S41_Regular;
class TBoardField;
class TBoardRow;

// The professor on the game screen: he rises beside the board (or stands clear of the tally), speaks in
// the bubble his words fit, may hold the board's focus on a field while he explains it, and sinks away
// again. Without his screen his words still reach the player as a plain caption.
class TProfessorPresenter
{
public:
    explicit TProfessorPresenter(S41_Regular& screen) : m_screen(screen) {}

    // He rises beside the board (holding it with the focus, the field explained) and speaks; nothing
    // while he is up.
    void Show(const std::string& text, bool closeButtons, bool focus, TBoardField* field, bool professorButton);
    // He says the text, rising first when he is not up.
    void Say(const std::string& text, bool closeButtons, bool professorButton);
    // He leaves once he has fully appeared; wait runs the frames of his leaving.
    void Dismiss(bool wait);
    bool IsUp() const { return m_professor != nullptr; }
    // His screen while he stands in it: what it holds goes when he does. Null while he is away or
    // speaks as a plain caption.
    GFX::TCompositeBlitter* GetStage() const;
    // He holds the board's focus (the clock stands, the hints show).
    bool HasFocus() const { return m_focus; }
    bool IsLeaving() const { return m_dismissing; }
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
    // The screen goes: what he stood in goes with it.
    void Forget() { m_professor = nullptr; }

    static constexpr const char* kFullyAppearedTag = "FullyAppeared";

private:
    // His rise from below the screen to where he stands.
    GFX::TMyPoint ChooseStand(GFX::TCompositeBlitter& professor, const GFX::TMyRect& whole);
    void ShowPlainCaption(const std::string& text);
    void SpeakInBubble(GFX::TCompositeBlitter& professor, const std::string& text, bool closeButtons,
                       bool professorButton);

    S41_Regular& m_screen;
    // His screen, or the plain caption; null while he is away.
    GFX::TBlitter* m_professor = nullptr;
    bool m_focus = false;
    bool m_dismissing = false;
    bool m_helpOffered = false;
};

} // namespace NoNo
