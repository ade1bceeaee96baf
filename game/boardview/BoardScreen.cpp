/*
 * Keeps the view's state in the board's screen slot and brings up line hints as a sweep's edge
 * fields finish. MakeCompletionBinding hands a listener to the animation, whose end comes back to
 * OnFieldAnimationDone with the field's number as context.
 */
#include "game/boardview/BoardScreen.h"

#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardRow.h"

namespace NoNo {

namespace {
constexpr int32_t kBindingPriority = 10;
} // namespace

TBoardScreen::~TBoardScreen()
{
    completionBindings.clear();
    TBoardView(m_board).RemoveAllVisuals();
}

TBoardScreen& TBoardScreen::Of(TBoard& board)
{
    std::unique_ptr<TViewSlot>& slot = board.ScreenSlot();
    if (auto* screen = dynamic_cast<TBoardScreen*>(slot.get()))
        return *screen;
    auto screen = std::make_unique<TBoardScreen>(board);
    TBoardScreen& made = *screen;
    // Whatever else the slot held is destroyed here; the reference stays good because only the
    // ownership moves.
    slot = std::move(screen);
    return made;
}

const TBoardScreen* TBoardScreen::Find(const TBoard& board)
{
    return dynamic_cast<const TBoardScreen*>(board.GetScreenSlot());
}

std::unique_ptr<GFX::TTIFEventListenerStruct> TBoardScreen::MakeCompletionBinding()
{
    auto binding =
        GFX::MakeTIFEventBinding(this, &TBoardScreen::OnFieldAnimationDone, GFX::kTIFEventFinished, kBindingPriority);
    completionBindings.push_back(std::make_shared<GFX::TTIFEventListenerStruct>(*binding));
    return binding;
}

void TBoardScreen::OnFieldAnimationDone(const GFX::TTIFEvent& event)
{
    // Without a parent there is nowhere to show a hint.
    if (event.user == nullptr || parent == nullptr)
        return;
    // The number RunFieldSweep gave: x * height + y, so (4, 2) on a 5 × 4 board is 18 of 0 to 19.
    const auto index = static_cast<int32_t>(event.user->GetContext());
    if (index < 0 || index >= m_board.GetCellCount())
        return;
    const std::shared_ptr<TBoardField>& field = m_board.GetFieldByIndex(index);
    for (int32_t which = 0; which < 2; ++which) {
        const std::shared_ptr<TBoardRow> line = field->GetLine(which);
        // A field that ends both of its lines brings both hints, one that ends neither brings
        // none.
        if (line && !line->GetFields().empty() && line->GetFields().back() == field)
            RecreateHintVisual(*line, parent);
    }
}

} // namespace NoNo
