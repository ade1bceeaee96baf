#pragma once

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitMode.h"

namespace GFX {

// Draws one image onto one target surface. Made per (resource, surface) pair and cached by the
// resource, so a frame does no look-ups.
class TBlitImp
{
public:
    explicit TBlitImp(TBlitMode mode = TBlitMode::Normal) : m_blitMode(mode) {}
    TBlitImp(const TBlitImp&) = delete;
    TBlitImp& operator=(const TBlitImp&) = delete;
    virtual ~TBlitImp() = default;

    // Draws inside the clip rectangle (target pixels); target pixel (x, y) takes source pixel
    // (x − position.x, y − position.y). Opacity 1.0 is full strength.
    virtual void Blit(const TMyRect& clip, const TMyPoint& position, float opacity) = 0;
    // True when the result depends on the pixels below.
    virtual bool NeedsBackground() const = 0;

    TBlitMode GetBlitMode() const { return m_blitMode; }
    void SetBlitMode(TBlitMode mode) { m_blitMode = mode; }

private:
    TBlitMode m_blitMode;
};

} // namespace GFX
