/*
 * Gives a filter its rectangle from its position and a size fixed at construction.
 */
#include "engine/widgets/AbstractFilterBlitter.h"

#include <utility>

namespace GFX {

TAbstractFilterBlitter::TAbstractFilterBlitter(TCompositeBlitter* parent, int32_t depth,
                                               std::unique_ptr<TBlitMotor> initialMotor, const TMyPoint& filterSize)
    : TBlitter(parent, depth, std::move(initialMotor)), m_filterSize(filterSize)
{
}

void TAbstractFilterBlitter::RecalcRect()
{
    // The rectangle already starts at the blitter's own position, so true leaves that position out
    // of the conversion.
    SetCurrentRect(LocalToGlobalRect(TMyRect(GetPosition(), m_filterSize.x, m_filterSize.y), true));
}

} // namespace GFX
