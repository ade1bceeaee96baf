#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Blitter.h"

namespace GFX {

// A blitter that draws nothing of its own but changes what lies beneath a rectangle of the filter
// size at its position.
class TAbstractFilterBlitter : public TBlitter
{
public:
    // The size is (width, height).
    TAbstractFilterBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                           const TMyPoint& filterSize);

    void UpdateState(bool /*fullRedraw*/) override {}
    // The position with the filter size, in screen coordinates.
    void RecalcRect() override;
    bool IsTransparent() const override { return true; }
    void SetSurface(TBlitSurface* /*surface*/) override {}
    // Filters have no class name of their own.
    const char* GetClassName() const override { return "TBlitter"; }

    const TMyPoint& GetFilterSize() const { return m_filterSize; }

private:
    TMyPoint m_filterSize;
};

} // namespace GFX
