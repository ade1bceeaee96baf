#pragma once

#include <memory>

#include "engine/render/Blitter.h"

namespace GFX {

// A placeholder that draws nothing and covers a 10 × 20 area at its position.
class TDummyBlitter : public TBlitter
{
public:
    TDummyBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor);

    void UpdateState(bool /*fullRedraw*/) override {}
    void RecalcRect() override;
    void Draw(const TMyRect& /*clip*/) override {}
    bool IsTransparent() const override { return true; }
    void SetSurface(TBlitSurface* /*surface*/) override {}
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> /*fader*/) override {}
    void SetAlpha(float /*alpha*/) override {}
    float GetAlpha() const override { return 1.0f; }
    const char* GetClassName() const override { return "TDummyBlitter"; }
};

} // namespace GFX
