/*
 * Ties a queue of animators to a position, a hotspot and an alpha that can fade. UpdateState
 * advances the animators and the alpha and marks the blitter dirty when the picture or the alpha
 * changed. Draw blits the implementation the container holds, and Draw and ClearDirty record what
 * was shown, which the next UpdateState compares against. Calls that bring in another animator,
 * surface or alpha wake the blitter or mark it stale.
 */
#include "engine/resources/DIBBlitter.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/render/BlitImp.h"
#include "engine/resources/ColorDIBResInterface.h"

namespace GFX {

TDIBBlitter::TDIBBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                         std::unique_ptr<TBlitAnimator> animator, THotspot hotspot)
    : TBlitter(parent, depth, std::move(initialMotor), false), m_hotspot(hotspot)
{
    if (!animator)
        throw std::invalid_argument("TDIBBlitter needs an animator");
    // The base class is constructed by now, so GetSurface() can be asked here.
    m_animators = std::make_unique<TBlitAnimatorContainer>(std::move(animator), GetSurface());
}

TDIBBlitter::~TDIBBlitter() = default;

float TDIBBlitter::GetFrontFrameIndex() const
{
    const TBlitAnimator* animator = m_animators->GetFrontAnimator();
    return animator != nullptr ? animator->GetFrameIndex() : TBlitAnimator::kNoFramePosition;
}

bool TDIBBlitter::HasFrameChanged() const
{
    const std::shared_ptr<TBlitImp>& held = m_animators->GetFrameSurface();
    if (held != m_lastDrawnSurface)
        return true;
    // Past the test above, an empty frame means that nothing was recorded either, so the index is
    // all that is left to compare.
    return !held && GetFrontFrameIndex() != m_lastDrawnFrame;
}

void TDIBBlitter::RecordDrawnFrame()
{
    m_lastDrawnFrame = GetFrontFrameIndex();
    m_lastDrawnSurface = m_animators->GetFrameSurface();
}

bool TDIBBlitter::IsInMotion() const
{
    return TBlitter::IsInMotion() || m_animators->IsBusy() || IsFading();
}

void TDIBBlitter::UpdateState(bool /*fullRedraw*/)
{
    m_animators->Update(GetFrameTime());
    // The flag is only raised here and lowered in ClearDirty, so a change survives further updates
    // until then.
    if (UpdateAlpha(GetFrameTime()))
        m_alphaChanged = true;
    if (HasFrameChanged() || m_alphaChanged)
        SetDirty();
}

void TDIBBlitter::RecalcRect()
{
    const int32_t width = m_animators->GetWidth();
    const int32_t height = m_animators->GetHeight();
    // The offset is added before the conversion to global coordinates, whereas Draw converts the
    // position first and adds it afterwards. The rectangle and the drawn picture match as long as
    // the conversion is a pure shift, so the two places must change together.
    const TMyPoint offset = HotspotOffset(TMyPoint(width, height), m_hotspot);
    const TMyPoint origin(GetPosition().x + offset.x, GetPosition().y + offset.y);
    SetCurrentRect(LocalToGlobalRect(TMyRect(origin, width, height), true));
}

void TDIBBlitter::Draw(const TMyRect& clip)
{
    if (!m_animators->GetFrameSurface())
        m_animators->Refresh();
    // The copied pointer keeps the implementation alive through the blit, whatever the container
    // does with its own.
    const std::shared_ptr<TBlitImp> imp = m_animators->GetFrameSurface();
    if (!imp)
        return;
    const TMyPoint size(m_animators->GetWidth(), m_animators->GetHeight());
    const TMyPoint offset = HotspotOffset(size, m_hotspot);
    const TMyPoint global = LocalToGlobalPoint(GetPosition(), true);
    const TMyPoint topLeft(global.x + offset.x, global.y + offset.y);
    // Before the first update the alpha is still unset; the target alpha is what it will become.
    const float alpha = GetCurrentAlpha() < 0.0f ? GetTargetAlpha() : GetCurrentAlpha();
    imp->Blit(clip, topLeft, alpha);
    RecordDrawnFrame();
}

void TDIBBlitter::ClearDirty()
{
    // A blitter that did not change still holds what it recorded; most of a board's blitters are
    // such, and asking their animators every frame costs more than the frame's drawing.
    if (IsDirty() || m_alphaChanged)
        RecordDrawnFrame();
    // Both marks are reset only after the test above has read them.
    m_alphaChanged = false;
    TBlitter::ClearDirty();
}

bool TDIBBlitter::IsTransparent() const
{
    const auto* image = dynamic_cast<const TColorDIBResInterface*>(m_animators->GetFrameResource());
    if (image != nullptr && image->HasAlphaChannel())
        return true;
    // The comparison is exact: 0.999 counts as transparent, and so does the negative alpha of a
    // blitter that has not been updated yet.
    return GetCurrentAlpha() != 1.0f;
}

void TDIBBlitter::QueueAnimator(std::unique_ptr<TTIFUser> animator)
{
    // Null is ignored here and in AddTIFUser, while the constructor refuses it: the blitter
    // already has its animators.
    if (!animator)
        return;
    m_animators->Enqueue(std::move(animator));
    SetStale();
}

void TDIBBlitter::AddTIFUser(std::unique_ptr<TTIFUser> user)
{
    if (!user)
        return;
    m_animators->Replace(std::move(user));
    Wake();
}

void TDIBBlitter::SetSurface(TBlitSurface* surface)
{
    m_animators->SetTargetSurface(surface);
    // Forgetting the recorded implementation makes HasFrameChanged report a change as soon as one
    // is held, so the picture is drawn again on the new surface.
    m_lastDrawnSurface.reset();
    Wake();
}

void TDIBBlitter::SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    InstallAlphaFader(std::move(fader));
    Wake();
}

void TDIBBlitter::SetAlpha(float alpha)
{
    StoreTargetAlpha(alpha);
    Wake();
}

bool TDIBBlitter::MayRest() const
{
    // The exact type is compared, so a derived class gets false until it overrides this method and
    // decides for itself.
    return typeid(*this) == typeid(TDIBBlitter);
}

} // namespace GFX
