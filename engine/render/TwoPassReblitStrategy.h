#pragma once

#include "engine/render/ReblitStrategy.h"

namespace GFX {

// The frame's redraw: pass 1 gathers the screen rectangles that changed (moved, changed, shown,
// hidden or removed blitters, and the areas that composites collected); pass 2 redraws, back to
// front, every blitter that overlaps them, only inside them. Transparency is not consulted, and
// parts of a changed rectangle that no blitter covers are left as they are.
class TwoPassReblitStrategy : public TReblitStrategy
{
public:
    void ReblitTree(TCompositeBlitter& root) override;
};

} // namespace GFX
