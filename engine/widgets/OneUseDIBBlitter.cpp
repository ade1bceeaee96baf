#include "engine/widgets/OneUseDIBBlitter.h"

#include <utility>

namespace GFX {

TOneUseDIBBlitter::TOneUseDIBBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                                     std::unique_ptr<TBlitAnimator> animator)
    : TDIBBlitter(parent, depth, std::move(initialMotor), std::move(animator), THotspot::Centre)
{
}

void TOneUseDIBBlitter::UpdateState(bool fullRedraw)
{
    TDIBBlitter::UpdateState(fullRedraw);
    if (m_firstUpdatePending) {
        // An animation that ended before anyone listened keeps its end event for the next update,
        // so even a first update that comes too late still ends the blitter.
        DisposeWhenFinished(GetAnimatorContainer().GetFront());
        m_firstUpdatePending = false;
    }
}

} // namespace GFX
