// What the tutorial's board does for each of its operations of the step script: one handler a kind.

#include "game/play/tutorial/TutorialBoardOperations.h"

#include <map>

#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"
#include "game/play/tutorial/TutorialScreenEffects.h"
#include "game/play/tutorial/TutorialShowing.h"

namespace NoNo {
namespace {

using Op = TTutorialOp;

GFX::TLineColour LineColour(const TExplainColour& colour)
{
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

// The task line's outline.
constexpr GFX::TLineColour kTaskLineColour{151, 100, 0, 255};

} // namespace

void TTutorialBoardOperations::CreateLayer(GFX::TCompositeBlitter& screen)
{
    // The old pointer is simply replaced, so outlines drawn from now on go to the layer of the new
    // screen.
    m_layer = TTutorialScreenEffects::CreateLayer(screen);
}

// Looks the operation's kind up in a table and calls the handler found there. True means only that
// the kind belongs to the board: a handler whose line cannot be resolved does nothing, and the
// operation still counts as taken.
bool TTutorialBoardOperations::Perform(const TTutorialOp& op)
{
    using THandler = void (TTutorialBoardOperations::*)(const TTutorialOp&);
    using T = TTutorialBoardOperations;
    // Built once, at the first call, and shared by all instances, which works because it holds
    // member pointers and no object. Focus and Unfocus share a handler, as do MarkLineTraps and
    // RevealLine; those handlers look at op.kind again to tell the two apart.
    static const std::map<Op::TKind, THandler> handlers{
        {Op::NewBoard, &T::LoadNewBoard},
        {Op::ReadBoard, &T::ReadBoardFile},
        {Op::SetTaskLine, &T::SetTaskLine},
        {Op::MoveTaskTo, &T::MoveTaskTo},
        {Op::Focus, &T::FocusLine},
        {Op::Unfocus, &T::FocusLine},
        {Op::Outline, &T::OutlineLine},
        {Op::OutlineBlock, &T::OutlineBlock},
        {Op::ClearHighlights, &T::ClearHighlights},
        {Op::MarkLineTraps, &T::ShowLineContent},
        {Op::RevealLine, &T::ShowLineContent},
        {Op::SetLineMask, &T::RedrawLineHint},
        {Op::AllDisplayMode2, &T::ShowAllInPlay},
        {Op::LineDisplayMode2, &T::ShowLineInPlay},
        {Op::EnableLineFields, &T::EnableLineFields},
        {Op::Closing, &T::PlayClosing},
        {Op::FlashHintBlock, &T::FlashHintBlock},
    };
    const auto found = handlers.find(op.kind);
    if (found == handlers.end())
        return false;
    (this->*found->second)(op);
    return true;
}

void TTutorialBoardOperations::LoadNewBoard(const TTutorialOp& op)
{
    // The operation's general fields change meaning with its kind: here value is the closing and
    // depth the entry, while PlayClosing reads depth as a yes or no.
    m_screen.NewBoard(op.tag, int32_t(op.value), op.depth);
}

void TTutorialBoardOperations::ReadBoardFile(const TTutorialOp& op)
{
    m_screen.ReadBoard(op.tag);
}

void TTutorialBoardOperations::SetTaskLine(const TTutorialOp& op)
{
    // Nothing changes on the board here. The line is only remembered, so that the next MoveTaskTo
    // knows which one to grey out.
    m_shownTaskLine = m_screen.ResolveLine(op.line);
}

void TTutorialBoardOperations::RippleLine(const std::shared_ptr<TBoardRow>& row, bool disabled)
{
    // Each wait counts from the entry queued before it, so it stays at 41 and is not summed up. A
    // line of five fields switches them at 0, 41, 82, 123 and 164 ms, and its hint at 205 ms. A
    // line without fields switches its hint with no wait.
    constexpr int32_t kFieldMs = 41;
    int32_t wait = 0;
    for (const std::shared_ptr<TBoardField>& field : row->GetFields()) {
        // The captures are copies of the shared pointers, so the field, and the row below, stay
        // alive until their turn comes even if the board has let go of them.
        m_showing.After(wait, [field, disabled] { field->SetDisabled(disabled); });
        wait = kFieldMs;
    }
    // The line's hint goes and comes with its fields, once the last of them has had its time.
    m_showing.After(wait, [row, disabled] { row->SetFieldsDisabled(nullptr, disabled); });
}

void TTutorialBoardOperations::MoveTaskTo(const TTutorialOp& op)
{
    // The player works on the new task line only: the old line greys out field by field, the new one
    // lights up the same way.
    const std::shared_ptr<TBoardRow> next = m_screen.ResolveLine(op.line);
    // A task that stays on its line must not grey out first. The old line is queued before the new
    // one, so the new line starts to light up only when the old one is done.
    if (m_shownTaskLine && m_shownTaskLine != next)
        RippleLine(m_shownTaskLine, true);
    if (next)
        RippleLine(next, false);
    // Set even when the new line is null: the old line has then greyed out and the next move has
    // none to grey.
    m_shownTaskLine = next;
}

void TTutorialBoardOperations::FocusLine(const TTutorialOp& op)
{
    // Unfocus needs no line and ends the focus for the whole board. A Focus whose line cannot be
    // resolved leaves the hints as they are.
    if (op.kind == Op::Unfocus)
        TBoardView(m_board).PlayHintsVisible(false, nullptr, nullptr);
    else if (auto focused = m_screen.ResolveLine(op.line))
        TBoardView(m_board).PlayHintsVisible(true, focused.get(), nullptr);
}

void TTutorialBoardOperations::OutlineLine(const TTutorialOp& op)
{
    if (auto outlined = m_screen.ResolveLine(op.line))
        TTutorialScreenEffects::OutlineLine(m_layer, *outlined, kTaskLineColour, 1.0f);
}

void TTutorialBoardOperations::OutlineBlock(const TTutorialOp& op)
{
    const auto outlined = m_screen.ResolveLine(op.line);
    // The order matters, as the hint must exist before its blocks are counted. The cast turns a
    // negative block number into a huge one, so the single upper bound refuses it too: with three
    // blocks only 0 to 2 pass.
    if (!outlined || !outlined->GetHint() || std::size_t(op.block) >= outlined->GetHint()->GetBlockCount() ||
        m_layer == nullptr)
        return;
    AnimateRowHighlight(*outlined->GetHint()->GetBlock(std::size_t(op.block)), m_layer, op.depth, op.options[0],
                        op.options[1], LineColour(op.colour), op.tag, op.options[2], op.options[3]);
}

void TTutorialBoardOperations::ClearHighlights(const TTutorialOp&)
{
    TTutorialScreenEffects::ClearLayer(m_layer);
}

void TTutorialBoardOperations::ShowLineContent(const TTutorialOp& op)
{
    // RevealLine passes true and MarkLineTraps false; the line is found the same way for both.
    if (auto line = m_screen.ResolveLine(op.line))
        TTutorialScreenEffects::ShowLineContent(*line, op.kind == Op::RevealLine);
}

void TTutorialBoardOperations::RedrawLineHint(const TTutorialOp& op)
{
    // The hint's blocks were made anew: its numbers are shown anew with them.
    if (auto changed = m_screen.ResolveLine(op.line); changed && changed->GetHint() &&
                                                      Sprite(*changed->GetHint()).GetBlitter() != nullptr &&
                                                      TBoardView(m_board).GetParentBlitter() != nullptr)
        RecreateHintVisual(*changed, TBoardView(m_board).GetParentBlitter());
}

void TTutorialBoardOperations::ShowAllInPlay(const TTutorialOp&)
{
    m_board.SetFieldsDisplayMode(kDisplayPlay);
}

void TTutorialBoardOperations::ShowLineInPlay(const TTutorialOp& op)
{
    if (auto shown = m_screen.ResolveLine(op.line))
        shown->SetFieldsDisplayMode2();
}

void TTutorialBoardOperations::EnableLineFields(const TTutorialOp& op)
{
    // The same call that ends RippleLine, but made at once and without the field by field wait.
    if (auto enabled = m_screen.ResolveLine(op.line))
        enabled->SetFieldsDisabled(nullptr, false);
}

void TTutorialBoardOperations::PlayClosing(const TTutorialOp& op)
{
    // The sweep runs only while there is a screen and the board has a parent on it; otherwise the
    // operation passes without effect.
    if (m_screen.BoardStage() != nullptr && TBoardView(m_board).GetParentBlitter() != nullptr)
        TBoardView(m_board).PlayChangeSequence(int32_t(op.value), op.depth != 0, true);
}

void TTutorialBoardOperations::FlashHintBlock(const TTutorialOp& op)
{
    // The block comes with the operation itself, so no line is resolved. The stage is checked
    // because the highlight is put on it.
    if (op.hintBlock != nullptr && m_screen.BoardStage() != nullptr)
        ShowTutorialHighlight(Sprite(*op.hintBlock), m_screen.BoardStage(), int32_t(op.value));
}

} // namespace NoNo
