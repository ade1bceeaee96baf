#pragma once

#include "engine/render/ReblitStrategy.h"

namespace GFX {

// Redraws every shown blitter whole, back to front (a forced full redraw, the software cursor).
class TFullReblitStrategy : public TReblitStrategy
{
public:
    void ReblitBlitter(TBlitter& blitter) override;
    void ReblitTree(TCompositeBlitter& composite) override;
};

} // namespace GFX
