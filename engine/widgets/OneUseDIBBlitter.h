#pragma once

#include <memory>

#include "engine/resources/DIBBlitter.h"

namespace GFX {

// A one-shot effect: plays its animation once, centred on its position, and then removes itself
// (its parent deletes it at the next update after the animation ended).
class TOneUseDIBBlitter : public TDIBBlitter
{
public:
    TOneUseDIBBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                      std::unique_ptr<TBlitAnimator> animator);

    // The image blitter's update; the first one also ties the blitter's end to the end of the
    // animation playing then.
    void UpdateState(bool fullRedraw) override;
    const char* GetClassName() const override { return "TOneUseDIBBlitter"; }

    bool IsFirstUpdatePending() const { return m_firstUpdatePending; }

private:
    bool m_firstUpdatePending = true;
};

} // namespace GFX
