#include "game/model/BoardLooks.h"

namespace NoNo {

GFX::TBlitter* TBoardLooks::CreateFieldBlitter(TBoardField&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot)
{
    return nullptr;
}

std::unique_ptr<GFX::TTIFUser> TBoardLooks::CreateFieldAnimator(TBoardField&)
{
    return nullptr;
}

GFX::TBlitter* TBoardLooks::CreateHintBlitter(TRowHint&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot)
{
    return nullptr;
}

GFX::TBlitter* TBoardLooks::CreateBlockBlitter(THintBlockBase&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot)
{
    return nullptr;
}

void TBoardLooks::AnimateUncoverGem(TBoardField&, std::unique_ptr<GFX::TTIFEventListenerStruct>, uint32_t) {}
void TBoardLooks::AnimateUncoverEmpty(TBoardField&) {}
void TBoardLooks::BreakTile(TBoardField&) {}
void TBoardLooks::AnimateMoveBy(TBoardField&, int32_t, int32_t, int32_t) {}
void TBoardLooks::AnimateFall(TBoardField&) {}
void TBoardLooks::ShowWarningMarkOnGem(TBoardField&) {}
void TBoardLooks::RunFramesFor(int32_t) {}
void TBoardLooks::RunFrameTick() {}

bool TBoardLooks::IsTutorialRunning() const
{
    return false;
}

} // namespace NoNo
