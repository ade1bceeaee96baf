#pragma once

#include <memory>

#include "engine/render/BlitImp.h"

namespace GFX {

class TBlitSource;
class TBlitSurface;

// Cross-fades two colour images of one size onto a surface: weight `factor` for A, 1 − factor for B
// (1.0 shows A only, 0.0 B only). When both images have alpha masks the two masks are mixed the
// same way and the mix is laid over the surface; when neither has one the mix replaces the surface
// pixels. With only one mask nothing is drawn. The masks are looked up anew at every blit.
//
// Neither images nor surface are owned.
class TBlendBlitImp : public TBlitImp
{
public:
    // The implementations of A and B for the surface only answer NeedsBackground; either may be null.
    TBlendBlitImp(TBlitSurface& surface, TBlitSource& resourceA, std::shared_ptr<TBlitImp> impA, TBlitSource& resourceB,
                  std::shared_ptr<TBlitImp> impB, float factor);

    // Opacity is not used: the factor decides. Draws inside clip ∩ surface ∩ both images (and
    // their masks) placed at the position.
    void Blit(const TMyRect& clip, const TMyPoint& position, float opacity) override;
    bool NeedsBackground() const override;

    float GetFactor() const { return m_factor; }
    void SetFactor(float factor) { m_factor = factor; }

private:
    std::shared_ptr<TBlitImp> m_impA;
    std::shared_ptr<TBlitImp> m_impB;
    TBlitSource* m_resourceA;
    TBlitSource* m_resourceB;
    TBlitSource* m_alphaA = nullptr;
    TBlitSource* m_alphaB = nullptr;
    float m_factor;
    TBlitSurface* m_surface;
};

} // namespace GFX
