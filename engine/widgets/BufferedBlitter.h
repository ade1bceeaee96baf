#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/CompositeBlitter.h"
#include "engine/render/TransparentObject.h"

namespace GFX {

class TBlitImp;
class TBlitSurfaceRes;

// Draws a group of children into a private buffer and puts the buffer on its parent's surface with
// one alpha, so that the whole group fades as one picture. The children draw into the buffer and
// work in its coordinates, (0, 0) being the buffered blitter's position; tree walks never enter it.
class TBufferedBlitter : public TCompositeBlitter, public TTransparentObject
{
public:
    // The buffer is width × height; it is drawn on the surface of the parent (nowhere without one,
    // until SetSurface names a surface).
    TBufferedBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor, int32_t width,
                     int32_t height);
    // The children go first: they were drawing into the buffer.
    ~TBufferedBlitter() override;

    void UpdateState(bool fullRedraw) override;
    // The children's area on the screen, cut to the buffer at the blitter's position.
    void RecalcRect() override;
    // Blits the buffer at the blitter's screen position inside the clip, at the current alpha.
    void Draw(const TMyRect& clip) override;
    void ClearDirty() override;
    bool IsAlphaFixed() const override { return !HasAlphaFader(); }
    // Redraws the children into the buffer with the current strategy and notes the screen area that
    // changed: all of it while the alpha changes, else the buffer's dirty tiles.
    void Reblit() override;
    bool IsTransparent() const override { return GetCurrentAlpha() != 1.0f; }
    // The buffer: the children draw into it.
    TBlitSurface* GetSurface() const override;
    // Unchanged: the children's coordinates are the buffer's.
    TMyRect LocalToGlobalRect(const TMyRect& rect, bool excludeOwnPosition) const override;
    TMyPoint LocalToGlobalPoint(const TMyPoint& point, bool excludeOwnPosition) const override;
    // The buffer will be drawn on the new surface; the children keep drawing into the buffer.
    void SetSurface(TBlitSurface* surface) override;
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return GetCurrentAlpha(); }
    const char* GetClassName() const override { return "TBufferedBlitter"; }
    bool IsInMotion() const override { return TCompositeBlitter::IsInMotion() || IsFading(); }

    TBlitSurfaceRes& GetBuffer() const { return *m_buffer; }
    bool HasAlphaChanged() const { return m_alphaChanged; }
    // The blitter's top-left corner on the screen.
    TMyPoint GetScreenPosition() const;

private:
    bool m_alphaChanged = false;
    std::unique_ptr<TBlitSurfaceRes> m_buffer;
    std::shared_ptr<TBlitImp> m_blitImp;
};

} // namespace GFX
