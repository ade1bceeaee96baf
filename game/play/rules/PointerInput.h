#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/MyTime.h"

namespace NoNo {

class ILevelModeRules;
class TBoardField;
class TGuidedLine;
class TToolBox;
struct TLevelState;

// A pointer event over the game screen, in screen pixels. Which field lies under a point is the
// view's to say (ILevelPlayView::FieldAtPoint).
struct TPointerEvent
{
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
};

// The pointer over the board: which field a press or a drag acts on (locked to the row or column it
// started in, each field once a press), the hover, and the tool switches by button and wheel.
class TPointerInput
{
public:
    TPointerInput(TLevelState& state, const TGuidedLine& guidedLine, TToolBox& tools, ILevelModeRules& rules);

    void OnMouseDown(const TPointerEvent& event);
    void OnMouseMove(const TPointerEvent& event);
    void OnMouseUp();
    void OnMouseWheel();
    // The press in progress ends for the board: until the button is let go, dragging over further
    // fields does nothing.
    void StopDrag() { m_dragStopped = true; }
    bool IsDragStopped() const { return m_dragStopped; }
    bool IsToolSwitchedByMouse() const { return m_toolSwitchedByMouse; }
    // The owl acted in this press: the drag goes on as a hover.
    void NoteOwlUsed() { m_owlUsedInPress = true; }
    // When the button was last let go (the combos time the next move from it).
    const GFX::TMyTime& GetLastRelease() const { return m_lastRelease; }
    // The field the press acts on, or null: none there, off the guided line, handled already in this
    // press, or solved (its click is reported).
    std::shared_ptr<TBoardField> FieldToActOn(const TPointerEvent& event);
    // A new board: no field is held by the pointer.
    void ForgetPress();

private:
    void UpdateHover(const TPointerEvent& event);

    TLevelState& m_state;
    const TGuidedLine& m_guidedLine;
    TToolBox& m_tools;
    ILevelModeRules& m_rules;
    std::shared_ptr<TBoardField> m_lastHandledField;
    GFX::TMyTime m_lastRelease;
    int32_t m_anchorX = -1;
    int32_t m_anchorY = -1;
    int32_t m_dragChangeCount = 0;
    bool m_toolSwitchedByMouse = false;
    bool m_owlUsedInPress = false;
    bool m_dragStopped = false;
};

} // namespace NoNo
