#include "game/model/BoardLooks.h"

namespace NoNo {

void TBoardLooks::FieldLookChanged(TBoardField&) {}
void TBoardLooks::FieldDisabledChanged(TBoardField&) {}
void TBoardLooks::HintChanged(TRowHint&) {}
void TBoardLooks::HintBlockChanged(THintBlockBase&) {}
void TBoardLooks::HintFading(TRowHint&) {}

void TBoardLooks::AnimateUncoverGem(TBoardField&, const GFX::TMyTime&, std::unique_ptr<GFX::TTIFEventListenerStruct>,
                                    uint32_t)
{
}
void TBoardLooks::AnimateUncoverEmpty(TBoardField&) {}
void TBoardLooks::BreakTile(TBoardField&) {}
void TBoardLooks::AnimateMoveBy(TBoardField&, int32_t, int32_t, int32_t) {}
void TBoardLooks::AnimateFall(TBoardField&) {}
void TBoardLooks::ShowWarningMarkOnGem(TBoardField&) {}
void TBoardLooks::GridReplacing(TBoard&) {}
void TBoardLooks::GridReshaped(TBoard&) {}
void TBoardLooks::LineCollapsing(TBoard&) {}
void TBoardLooks::FieldRemoved(TBoardField&) {}
void TBoardLooks::LineCollapsed(int32_t) {}
void TBoardLooks::FieldBrokeOff(TBoardField&) {}
GFX::TMyTime TBoardLooks::AnimateRotate360(TBoardField&, const GFX::TMyTime& start, bool, int32_t, int32_t durationMs)
{
    return GFX::TMyTime::PlusMilliseconds(start, durationMs);
}

float TBoardLooks::LoadBoardScript(const std::string&, float scale)
{
    return scale;
}

std::optional<float> TBoardLooks::GetLoadedScale(const std::string&) const
{
    return std::nullopt;
}

void TBoardLooks::BeginBoardLoading() {}
void TBoardLooks::EndBoardLoading() {}

float TBoardLooks::GetSurfaceScale() const
{
    return 1.0f;
}

void TBoardLooks::RunFramesFor(int32_t) {}
void TBoardLooks::RunFrameTick() {}

bool TBoardLooks::IsTutorialRunning() const
{
    return false;
}

} // namespace NoNo
