#pragma once

#include <cstdint>
#include <string>

#include "game/play/tutorial/TutorialFinish.h"
#include "game/play/tutorial/TutorialOp.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TLevelPlay;
class TTutorialShowing;
struct TTutorialScreenElements;

// What the page's operations need of the tutorial screen they show on.
class ITutorialPageScreen
{
public:
    virtual ~ITutorialPageScreen() = default;
    // The screen; null while the tutorial has none.
    virtual GFX::TCompositeBlitter* PageStage() const = 0;
    virtual void PlayPageSound(const std::string& name) = 0;
    // The note that explains a mistake next to its field, and its going.
    virtual void ShowMistakeNote(const TTutorialOp& op) = 0;
    virtual void CloseMistakeNote() = 0;
    virtual void FinishTutorial(TTutorialFinish::TWhich which) = 0;
};

// The page beside the board as the step script writes it: its text, the next button and the ring that
// points it out, the tool buttons and their ring, the board's lock and the finish.
class TTutorialPageOperations
{
public:
    static constexpr int32_t kNextFadeMs = 250;
    static constexpr int32_t kTextFadeMs = 300;
    static constexpr int32_t kTextSweepMs = 200;

    // The elements belong to the screen, which fills them anew whenever it is built.
    TTutorialPageOperations(ITutorialPageScreen& screen, TTutorialScreenElements& elements, TTutorialShowing& showing,
                            TLevelPlay& play)
        : m_screen(screen), m_elements(elements), m_showing(showing), m_play(play)
    {
    }

    // Does the operation when it is one of the page's; false when it is none of them.
    bool Perform(const TTutorialOp& op);
    static void ShowElement(GFX::TBlitter* element, bool shown, int32_t milliseconds = 0);
    void HighlightNextButton();
    void PulseHandButton();
    void PulseHammerButton();

private:
    void SetManualText(const std::string& text);
    void RemoveNextHighlight();
    void HighlightElement(GFX::TBlitter* element, const std::string& tag);

    // One handler for each kind of operation of the page.
    void LockBoard(const TTutorialOp& op);
    void ShowPage(const TTutorialOp& op);
    void EmptyText(const TTutorialOp& op);
    void ShowManual(const TTutorialOp& op);
    void ShowNext(const TTutorialOp& op);
    void ShowTools(const TTutorialOp& op);
    void SelectHandSilently(const TTutorialOp& op);
    void RetagMenuAsNext(const TTutorialOp& op);
    void StopDrag(const TTutorialOp& op);
    void ShowMistakeHint(const TTutorialOp& op);
    void CloseMistakeHintOp(const TTutorialOp& op);
    void SetStepLabel(const TTutorialOp& op);
    void FadeNextHighlight(const TTutorialOp& op);
    void HighlightToolButton(const TTutorialOp& op);
    void Finish(const TTutorialOp& op);

    ITutorialPageScreen& m_screen;
    TTutorialScreenElements& m_elements;
    TTutorialShowing& m_showing;
    TLevelPlay& m_play;
};

} // namespace NoNo
