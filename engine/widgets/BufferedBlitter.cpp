/*
 * Collects the children's drawing in a buffer and blits that buffer to the parent's surface with
 * one alpha. Two coordinate systems meet here: the overridden conversions return the children's
 * coordinates unchanged, while the group's own place on the screen comes from TBlitter's versions,
 * called by name. UpdateState notes a change of alpha, Reblit turns that or the buffer's dirty
 * tiles into a dirty screen area, and ClearDirty resets both, so it must come after Reblit.
 */
#include "engine/widgets/BufferedBlitter.h"

#include <utility>

#include "engine/render/BlitImp.h"
#include "engine/render/ReblitStrategy.h"
#include "engine/resources/BlitSurfaceRes.h"

namespace GFX {

TBufferedBlitter::TBufferedBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                                   int32_t width, int32_t height)
    : TCompositeBlitter(parent, depth, std::move(initialMotor)),
      m_buffer(std::make_unique<TBlitSurfaceRes>(width, height))
{
    SetKind(TBlitterKind::BufferedComposite);
    // A buffered parent answers with its own buffer, so nested groups are blitted into one
    // another.
    TBlitSurface* target = parent != nullptr ? parent->GetSurface() : nullptr;
    if (target != nullptr)
        m_blitImp = m_buffer->CreateBlitImp(*target, 0);
}

TBufferedBlitter::~TBufferedBlitter()
{
    // Members are destroyed before the base class, so children left to the base would outlive
    // m_buffer.
    while (GetChildCount() > 0)
        DeleteChild(GetChild(GetChildCount() - 1));
}

TMyPoint TBufferedBlitter::GetScreenPosition() const
{
    // The override returns its point unchanged and would give (0, 0) here, so the base version is
    // named.
    return TBlitter::LocalToGlobalPoint(TMyPoint(0, 0), false);
}

void TBufferedBlitter::UpdateState(bool fullRedraw)
{
    // The flag is set but never cleared here, so a change noted by an earlier update lasts until
    // ClearDirty.
    if (UpdateAlpha(GetFrameTime()))
        m_alphaChanged = true;
    TCompositeBlitter::UpdateState(fullRedraw);
}

void TBufferedBlitter::RecalcRect()
{
    if (HasFixedRect())
        return;
    TCompositeBlitter::RecalcRect();
    // Through the base's point conversion: the group's own conversion leaves buffer coordinates alone.
    const TMyRect& local = GetStoredCurrentRect();
    const TMyRect children(TBlitter::LocalToGlobalPoint(local.origin, false), local.width, local.height);
    const TMyRect bufferRect = m_buffer->GetRect();
    // With a 200 × 100 buffer at (100, 50), a children's area at (110, 60) that is 300 wide is cut
    // to a width of 190, because the buffer ends at x = 300.
    SetCurrentRect(IntersectRects(children, TMyRect(GetScreenPosition(), bufferRect.width, bufferRect.height)));
}

void TBufferedBlitter::Draw(const TMyRect& clip)
{
    if (!m_blitImp)
        return;
    // Before the first update the alpha is still unset; the target alpha is what it will become.
    const float alpha = GetCurrentAlpha() < 0.0f ? GetTargetAlpha() : GetCurrentAlpha();
    m_blitImp->Blit(IntersectRects(clip, GetStoredCurrentRect()), GetScreenPosition(), alpha);
}

void TBufferedBlitter::ClearDirty()
{
    m_buffer->GetDirtyTileMap().Clear();
    m_alphaChanged = false;
    TCompositeBlitter::ClearDirty();
}

void TBufferedBlitter::Reblit()
{
    // Held for the call: the strategy may be replaced while it runs.
    const std::shared_ptr<TReblitStrategy> strategy = GetReblitStrategy();
    strategy->ReblitTree(*this);
    if (m_alphaChanged) {
        SetExtraDirtyRect(UniteRects(GetExtraDirtyRect(), GetStoredCurrentRect()));
        return;
    }
    TDirtyTileMap& tiles = m_buffer->GetDirtyTileMap();
    if (!tiles.IsAnyDirty())
        return;
    // The tiles are in the buffer's coordinates, the extra dirty rectangle in the screen's.
    const TMyPoint origin = GetScreenPosition();
    // Starting from the area already noted adds to it instead of replacing it. With the group at
    // (100, 50), a dirty rectangle at (50, 0) in the buffer counts as one at (150, 50).
    TMyRect changed = GetExtraDirtyRect();
    for (const TMyRect& rect : tiles.CollectDirtyRects(m_buffer->GetRect()))
        changed = UniteRects(changed, OffsetRectByPoint(rect, origin));
    SetExtraDirtyRect(changed);
}

TBlitSurface* TBufferedBlitter::GetSurface() const
{
    return m_buffer.get();
}

TMyRect TBufferedBlitter::LocalToGlobalRect(const TMyRect& rect, bool /*excludeOwnPosition*/) const
{
    return rect;
}

TMyPoint TBufferedBlitter::LocalToGlobalPoint(const TMyPoint& point, bool /*excludeOwnPosition*/) const
{
    return point;
}

void TBufferedBlitter::SetSurface(TBlitSurface* surface)
{
    // A null surface drops the blit object, and Draw then returns at once.
    m_blitImp = surface != nullptr ? m_buffer->CreateBlitImp(*surface, 0) : nullptr;
}

void TBufferedBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    InstallAlphaFader(std::move(fader));
}

void TBufferedBlitter::SetAlpha(float alpha)
{
    StoreTargetAlpha(alpha);
}

} // namespace GFX
