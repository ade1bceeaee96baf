/*
 * Redraws without asking what is dirty: a blitter with a non-empty rect is drawn over all of it,
 * and a composite passes the work on through its children's Reblit.
 */
#include "engine/render/FullReblitStrategy.h"

#include <algorithm>

#include "engine/render/CompositeBlitter.h"

namespace GFX {

void TFullReblitStrategy::ReblitBlitter(TBlitter& blitter)
{
    const TMyRect rect = blitter.GetCurrentRect();
    if (!IsRectEmpty(rect))
        blitter.DrawIfShown(rect);
    blitter.ClearDirty();
}

void TFullReblitStrategy::ReblitTree(TCompositeBlitter& composite)
{
    // Starts at the highest index. Reblit may remove children, so the index is clamped: at 5 with
    // 3 children left, index 2 comes next.
    for (std::size_t remaining = composite.GetChildCount(); remaining > 0;) {
        --remaining;
        composite.GetChild(remaining)->Reblit();
        remaining = std::min(remaining, composite.GetChildCount());
    }
    // Drawn only after its children have been through Reblit.
    if (composite.GetKind() == TBlitterKind::BufferedComposite) {
        const TMyRect rect = composite.GetCurrentRect();
        if (!IsRectEmpty(rect))
            composite.DrawIfShown(rect);
    }
    composite.ClearDirty();
}

} // namespace GFX
