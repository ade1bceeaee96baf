/*
 * Turns pointer events into hovers, tool switches and calls to the mode rules, while FieldToActOn
 * narrows an event down to the one field it may act on. The anchor, the last handled field and the
 * drag count belong to a single press, and OnMouseUp clears them. The gameOver flag stops moves
 * and makes FieldToActOn return null, but a press still reaches the rules while time is left.
 */
#include "game/play/rules/PointerInput.h"

#include <cstdlib>

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/GuidedLine.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/ToolBox.h"

namespace NoNo {

TPointerInput::TPointerInput(TLevelState& state, const TGuidedLine& guidedLine, TToolBox& tools, ILevelModeRules& rules)
    : m_state(state), m_guidedLine(guidedLine), m_tools(tools), m_rules(rules), m_lastRelease(GFX::TMyTime::Now())
{
}

void TPointerInput::UpdateHover(const TPointerEvent& event)
{
    TBoard& board = *m_state.board;
    const std::shared_ptr<TBoardRow>& guided = m_guidedLine.Get();
    std::shared_ptr<TBoardField> field = m_state.view.FieldAtPoint(board, event.x, event.y);
    // A field belongs to two lines, and lying in the guided one through either of them is enough.
    if (field && guided && field->GetLine(0) != guided && field->GetLine(1) != guided)
        field = nullptr;
    if (field && (field->GetMark() != TFieldMark::Covered || field->IsDisabled()))
        field = nullptr;
    // Null is passed on too, which takes the hover away when the pointer leaves the hoverable
    // fields.
    if (field != board.GetHoveredField())
        board.SetHoveredField(field, false);
}

void TPointerInput::OnMouseMove(const TPointerEvent& event)
{
    if (m_state.gameOver)
        return;
    const bool timeLeft = m_state.progress.secondsLeft >= 0;
    bool acted = false;
    // With the right button in use either held button acts, and once time is up a held button
    // merely hovers. In the other mode a held left button does nothing after time is up.
    if (m_state.UsesRightButton()) {
        if (timeLeft && (event.left || event.right))
            acted = m_rules.OnFieldMouseEvent(event);
        else
            UpdateHover(event);
    } else if (!event.left || m_owlUsedInPress) {
        UpdateHover(event);
    } else if (timeLeft) {
        acted = m_rules.OnFieldMouseEvent(event);
    }
    // Only changes made by moves count, not the press itself: the first leaves the count at 1, the
    // second raises it to 2 and marks the level as painted.
    if (acted && ++m_dragChangeCount > 1)
        m_state.progress.painted = 1;
}

void TPointerInput::OnMouseDown(const TPointerEvent& event)
{
    m_dragStopped = false;
    if (m_state.UsesRightButton()) {
        m_anchorX = m_anchorY = -1;
        if (m_state.progress.secondsLeft >= 0)
            m_rules.OnFieldMouseEvent(event);
        return;
    }
    // A right press here is spent on the tool: hammer or owl gives way to the hand, the hand to
    // the hammer, and the board rules never see the event.
    if (event.right && m_state.view.IsToolSliderShown()) {
        m_toolSwitchedByMouse = true;
        const int32_t tool = m_state.board->GetCurrentTool();
        if (tool == kToolHammer || tool == kToolOwl)
            m_tools.SelectTool(kToolHand, false);
        else if (tool == kToolHand)
            m_tools.SelectTool(kToolHammer, false);
        return;
    }
    if (!event.left)
        return;
    if (!m_state.gameOver)
        m_anchorX = m_anchorY = -1;
    if (m_state.progress.secondsLeft >= 0)
        m_rules.OnFieldMouseEvent(event);
}

void TPointerInput::OnMouseUp()
{
    m_lastRelease = GFX::TMyTime::Now();
    m_dragStopped = false;
    m_lastHandledField.reset();
    m_owlUsedInPress = false;
    m_anchorX = m_anchorY = -1;
    m_dragChangeCount = 0;
}

void TPointerInput::OnMouseWheel()
{
    m_toolSwitchedByMouse = true;
    if (!m_state.UsesRightButton())
        m_tools.SwapHandAndHammer();
}

void TPointerInput::ForgetPress()
{
    // The stopped drag and the used owl are kept, since the button may still be down; OnMouseUp
    // ends those.
    m_lastHandledField.reset();
    m_anchorX = m_anchorY = -1;
    m_dragChangeCount = 0;
}

std::shared_ptr<TBoardField> TPointerInput::FieldToActOn(const TPointerEvent& event)
{
    int32_t x = event.x;
    int32_t y = event.y;
    // The larger movement picks the axis. From an anchor at (100, 100), a pointer at (130, 110) is
    // read as (130, 100); equal distances also keep y fixed.
    if (m_anchorX != -1 || m_anchorY != -1) {
        if (std::abs(x - m_anchorX) < std::abs(y - m_anchorY))
            x = m_anchorX;
        else
            y = m_anchorY;
    }
    std::shared_ptr<TBoardField> field = m_state.view.FieldAtPoint(*m_state.board, x, y);
    if (!field || field->IsDisabled() || m_state.gameOver)
        return nullptr;
    if (const std::shared_ptr<TBoardRow>& guided = m_guidedLine.Get()) {
        const bool inLine = field->GetLine(0) == guided || field->GetLine(1) == guided;
        if (!inLine || (field->GetFlags() & 1u) == 0)
            return nullptr;
    }
    // Only a covered field sets the anchor, so a press that begins on a solved field leaves the
    // direction free.
    if (m_anchorX == -1 && m_anchorY == -1 && field->GetMark() == TFieldMark::Covered) {
        m_anchorX = event.x;
        m_anchorY = event.y;
    }
    if (field == m_lastHandledField)
        return nullptr;
    // Stored before the solved check, so resting on a solved field reports its click once rather
    // than on each move.
    m_lastHandledField = field;
    if (field->GetMark() == TFieldMark::Empty || field->GetMark() == TFieldMark::Gem) {
        m_rules.OnSolvedFieldClicked(*field);
        return nullptr;
    }
    return field;
}

} // namespace NoNo
