#pragma once

#include <cstdint>

#include "engine/render/BlitImp.h"

namespace GFX {

class TBlitSource;
class TBlitSurface;

// Draws a colour image, optionally through its 8-bit alpha image, onto a surface. Blit clips, keeps
// the images locked while it draws, marks the drawn area dirty and picks a drawing variant by blit
// mode and opacity; subclasses supply the variants for their pixel formats.
//
// Neither the images nor the surface are owned; they outlive the implementation.
class TDIBBlitImp : public TBlitImp
{
public:
    // The alpha image may be null; when given it has the colour image's size.
    TDIBBlitImp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source, TBlitSource* alpha);

    // Draws inside clip ∩ surface ∩ the source placed at the position. An empty area touches no
    // lock and no dirty tile.
    void Blit(const TMyRect& clip, const TMyPoint& position, float opacity) override;
    bool NeedsBackground() const override;

    // Draws the whole source centred on the position, which is moved to the source's top-left
    // corner (half the size, rounded toward −∞). Marks nothing dirty: its callers do. In mode
    // normal a source without alpha image draws nothing. A target buffer, when given, replaces
    // the surface's pixels for the additive and hardlight modes (same pitch).
    void BlitCentred(TMyPoint& position, uint8_t* targetBuffer);
    // The same, drawn only inside the clip rectangle.
    void BlitCentred(TMyPoint& position, uint8_t* targetBuffer, const TMyRect& clip);

    // The drawing variants. Each gets a clipped, non-empty rectangle and draws one routine call
    // per row, top row first.
    virtual void BlitMasked(const TMyRect& rect, const TMyPoint& position) = 0;
    virtual void BlitMaskedOpacity(const TMyRect& rect, const TMyPoint& position, float opacity) = 0;
    virtual void BlitConstant(const TMyRect& rect, const TMyPoint& position, uint8_t alpha) = 0;
    virtual void BlitAdditive(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer, float strength) = 0;
    virtual void BlitHardLight(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer) = 0;
    virtual void BlitCopy(const TMyRect& rect, const TMyPoint& position) = 0;

    TBlitSource& GetSource() const { return *m_source; }
    TBlitSource* GetAlpha() const { return m_alpha; }
    TBlitSurface& GetSurface() const { return *m_surface; }

private:
    TBlitSource* m_source;
    TBlitSource* m_alpha;
    TBlitSurface* m_surface;
};

} // namespace GFX
