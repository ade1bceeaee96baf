/*
 * Clips a blit, loads and locks the images it reads, and picks the drawing variant for the blend
 * mode; a derived class supplies the variants. Blit clips to the surface and the source and marks
 * the tiles it touches. BlitCentred works from a centre point instead and can draw additive and
 * hard-light images into another buffer.
 */
#include "engine/render/DIBBlitImp.h"

#include "engine/render/BlitSource.h"
#include "engine/render/BlitSurface.h"

namespace GFX {

namespace {

// Loads if needed and holds one lock for the scope, so a fatal error while drawing does not leave
// the image locked forever.
class TBlitSourceLock
{
public:
    explicit TBlitSourceLock(TBlitSource& source) : m_source(source)
    {
        // Loading comes before locking, so if Load throws, no lock has been taken that would need
        // releasing.
        if (m_source.IsUnloaded())
            m_source.Load();
        m_source.LockForBlit();
    }
    ~TBlitSourceLock() { m_source.UnlockForBlit(); }
    // A copy would unlock the source a second time.
    TBlitSourceLock(const TBlitSourceLock&) = delete;
    TBlitSourceLock& operator=(const TBlitSourceLock&) = delete;

private:
    TBlitSource& m_source;
};

} // namespace

// The images and the surface are kept as plain pointers, so they must outlive this object.
TDIBBlitImp::TDIBBlitImp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source, TBlitSource* alpha)
    : TBlitImp(mode), m_source(&source), m_alpha(alpha), m_surface(&surface)
{
}

bool TDIBBlitImp::NeedsBackground() const
{
    return m_alpha != nullptr || GetBlitMode() == TBlitMode::Additive || GetBlitMode() == TBlitMode::HardLight;
}

void TDIBBlitImp::Blit(const TMyRect& clip, const TMyPoint& position, float opacity)
{
    m_surface->UpdateCursor();
    TMyRect rect = IntersectRects(clip, m_surface->GetRect());
    // A clip larger than the source would read beyond its rows.
    rect = IntersectRects(rect, TMyRect(position, m_source->GetWidth(), m_source->GetHeight()));
    // The alpha plane takes part only in normal mode; the other modes neither clip to it nor lock
    // it.
    const bool masked = GetBlitMode() == TBlitMode::Normal && m_alpha != nullptr;
    if (masked)
        rect = IntersectRects(rect, TMyRect(position, m_alpha->GetWidth(), m_alpha->GetHeight()));
    if (IsRectEmpty(rect))
        return;

    // Taken only once something is left to draw, so a blit clipped away neither loads nor locks
    // the image.
    TBlitSourceLock sourceLock(*m_source);
    m_surface->GetDirtyTileMap().MarkRect(rect);

    switch (GetBlitMode()) {
    case TBlitMode::Normal:
        if (masked) {
            TBlitSourceLock alphaLock(*m_alpha);
            if (opacity == 1.0f)
                BlitMasked(rect, position);
            else
                BlitMaskedOpacity(rect, position, opacity);
        } else if (opacity == 1.0f) {
            BlitCopy(rect, position);
        } else {
            const float scaled = opacity * 255.0f;
            // Held to the byte range before the cast: 0.5 gives 127 (127.5 truncated), 1.3 gives
            // 255 and −0.1 gives 0.
            const uint8_t alpha = scaled <= 0.0f ? 0 : (scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled));
            BlitConstant(rect, position, alpha);
        }
        break;
    case TBlitMode::Additive:
        BlitAdditive(rect, position, nullptr, opacity);
        break;
    case TBlitMode::HardLight:
        BlitHardLight(rect, position, nullptr);
        break;
    }
}

void TDIBBlitImp::BlitCentred(TMyPoint& position, uint8_t* targetBuffer)
{
    BlitCentred(position, targetBuffer, m_surface->GetRect());
}

void TDIBBlitImp::BlitCentred(TMyPoint& position, uint8_t* targetBuffer, const TMyRect& clip)
{
    m_surface->UpdateCursor();
    if (m_source->IsUnloaded())
        m_source->Load();
    const int32_t width = m_source->GetWidth();
    const int32_t height = m_source->GetHeight();
    // The caller's position turns from the centre into the top left corner and stays so on return,
    // even when nothing is drawn. A 5 by 4 image centred on (100, 50) ends up at (98, 48).
    position.y -= height >> 1;
    position.x -= width >> 1;
    const TMyRect rect = IntersectRects(IntersectRects(TMyRect(position, width, height), m_surface->GetRect()), clip);
    if (IsRectEmpty(rect))
        return;

    TBlitSourceLock sourceLock(*m_source);
    switch (GetBlitMode()) {
    case TBlitMode::Normal:
        if (m_alpha != nullptr) {
            TBlitSourceLock alphaLock(*m_alpha);
            // A smaller alpha plane can cut the rectangle down to nothing, so the variant must
            // accept an empty one.
            BlitMasked(IntersectRects(rect, TMyRect(position, m_alpha->GetWidth(), m_alpha->GetHeight())), position);
        }
        break;
    case TBlitMode::Additive:
        BlitAdditive(rect, position, targetBuffer, 1.0f);
        break;
    case TBlitMode::HardLight:
        BlitHardLight(rect, position, targetBuffer);
        break;
    }
}

} // namespace GFX
