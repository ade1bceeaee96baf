#include "engine/render/BlendBlitImp.h"

#include <cstddef>

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitSource.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

// Loads when needed and holds one lock for the scope. Every image is locked and unlocked exactly
// once per blit, so a lock that someone else holds is never taken away.
class TScopedBlitLock
{
public:
    explicit TScopedBlitLock(TBlitSource* source) : m_source(source)
    {
        if (m_source == nullptr)
            return;
        if (m_source->IsUnloaded())
            m_source->Load();
        m_source->LockForBlit();
    }
    ~TScopedBlitLock()
    {
        if (m_source != nullptr)
            m_source->UnlockForBlit();
    }
    TScopedBlitLock(const TScopedBlitLock&) = delete;
    TScopedBlitLock& operator=(const TScopedBlitLock&) = delete;

private:
    TBlitSource* m_source;
};

bool HaveSameSize(const TBlitSource& image, const TBlitSource* other)
{
    return other == nullptr || (image.GetWidth() == other->GetWidth() && image.GetHeight() == other->GetHeight());
}

const uint8_t* RowOf(TBlitSource& image, const TMyRect& rect, const TMyPoint& position, int32_t y,
                     int32_t bytesPerPixel)
{
    return image.GetDIB() + std::ptrdiff_t(y - position.y) * image.GetPitch() +
           std::ptrdiff_t(rect.origin.x - position.x) * bytesPerPixel;
}

} // namespace

TBlendBlitImp::TBlendBlitImp(TBlitSurface& surface, TBlitSource& resourceA, std::shared_ptr<TBlitImp> impA,
                             TBlitSource& resourceB, std::shared_ptr<TBlitImp> impB, float factor)
    : TBlitImp(TBlitMode::Normal), m_impA(std::move(impA)), m_impB(std::move(impB)), m_resourceA(&resourceA),
      m_resourceB(&resourceB), m_factor(factor), m_surface(&surface)
{
}

bool TBlendBlitImp::NeedsBackground() const
{
    return (m_impA && m_impA->NeedsBackground()) || (m_impB && m_impB->NeedsBackground());
}

void TBlendBlitImp::Blit(const TMyRect& clip, const TMyPoint& position, float /*opacity*/)
{
    m_alphaA = m_resourceA->FindAlphaSource();
    m_alphaB = m_resourceB->FindAlphaSource();
    // The two images are mixed pixel by pixel, each through its own mask: images or masks of
    // different sizes have no common pixel grid, so they draw nothing rather than a mix of unrelated
    // pixels. Every row is still read with its own image's pitch.
    if (!HaveSameSize(*m_resourceA, m_resourceB) || !HaveSameSize(*m_resourceA, m_alphaA) ||
        !HaveSameSize(*m_resourceB, m_alphaB))
        return;
    TMyRect rect = IntersectRects(clip, m_surface->GetRect());
    rect = IntersectRects(rect, TMyRect(position, m_resourceA->GetWidth(), m_resourceA->GetHeight()));
    if (IsRectEmpty(rect))
        return;

    const TScopedBlitLock lockA(m_resourceA);
    const TScopedBlitLock lockB(m_resourceB);
    const TScopedBlitLock lockAlphaA(m_alphaA);
    const TScopedBlitLock lockAlphaB(m_alphaB);
    m_surface->GetDirtyTileMap().MarkRect(rect);

    const float scaled = m_factor * 256.0f;
    const int32_t opacity = scaled > 0.0f ? (scaled >= 256.0f ? 256 : static_cast<int32_t>(scaled)) : 0;
    uint8_t* target = m_surface->GetBits();
    const int32_t pitch = m_surface->GetPitch();
    if (m_alphaA != nullptr && m_alphaB != nullptr) {
        AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::CrossFadeMasked);
        routine.SetOpacity(opacity);
        routine.SetPixelCount(rect.width);
        for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
            routine.CrossFadeMasked(RowOf(*m_resourceA, rect, position, y, 4),
                                    RowOf(*m_resourceB, rect, position, y, 4),
                                    target + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(rect.origin.x) * 4,
                                    RowOf(*m_alphaA, rect, position, y, 1), RowOf(*m_alphaB, rect, position, y, 1));
    } else if (m_alphaA == nullptr && m_alphaB == nullptr) {
        AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::Lerp);
        routine.SetOpacity(opacity);
        routine.SetPixelCount(rect.width);
        for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
            routine.Lerp(RowOf(*m_resourceA, rect, position, y, 4), RowOf(*m_resourceB, rect, position, y, 4),
                         target + std::ptrdiff_t(y) * pitch + std::ptrdiff_t(rect.origin.x) * 4);
    }
}

} // namespace GFX
