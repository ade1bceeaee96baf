/*
 * Gives each report a default that shows nothing, so a deriving class overrides just what it wants
 * to play.
 */
#include "game/model/BoardLooks.h"

namespace NoNo {

void TBoardLooks::FieldLookChanged(TBoardField&) {}
void TBoardLooks::FieldDisabledChanged(TBoardField&) {}
void TBoardLooks::HintChanged(TRowHint&) {}
void TBoardLooks::HintBlockChanged(THintBlockBase&) {}
void TBoardLooks::HintFading(TRowHint&) {}

// The binding is owned by the parameter, so here it is destroyed with the call and hears no turn.
void TBoardLooks::AnimateUncoverGem(TBoardField&, const GFX::TMyTime&, std::unique_ptr<GFX::TTIFEventListenerStruct>,
                                    uint32_t)
{
}
void TBoardLooks::AnimateUncoverEmpty(TBoardField&) {}
void TBoardLooks::BreakTile(TBoardField&) {}

// BreakTile is called virtually: looks that override only that one still break the tiles of a
// collapsing line.
void TBoardLooks::CollapsingGemBroke(TBoardField& field)
{
    BreakTile(field);
}

void TBoardLooks::FieldShifted(TBoardField&, int32_t, int32_t) {}
void TBoardLooks::AnimateFall(TBoardField&) {}
void TBoardLooks::ShowWarningMarkOnGem(TBoardField&) {}
void TBoardLooks::GridReplacing(TBoard&) {}
void TBoardLooks::GridReshaped(TBoard&) {}
void TBoardLooks::LineCollapsing(TBoard&) {}
void TBoardLooks::FieldRemoved(TBoardField&) {}
void TBoardLooks::LineCollapsed(int32_t) {}
void TBoardLooks::FieldBrokeOff(TBoardField&) {}
bool TBoardLooks::IsTutorialRunning() const
{
    return false;
}

} // namespace NoNo
