/*
 * Runs a set of particle layers as one blitter. UpdateState moves the speed and emission factors
 * on, RecalcRect hands the elapsed time to the layers and unites their changed rectangles, and
 * Draw paints them inside the clip. The layers share the last update time, and a frame in which
 * nothing can look different is skipped without losing its time. Stop ends emission and lets the
 * blitter become obsolete once the layers report an empty rectangle.
 */
#include "engine/particles/ParticleBlitter.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "engine/animation/TIFUser.h"
#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/ParticleEmission.h"
#include "engine/render/BlitSurface.h"

namespace GFX {

namespace {

constexpr int32_t kStopListenerPriority = 10;
constexpr int32_t kPrewarmMilliseconds = 12000;

} // namespace

TParticleBlitter::TParticleBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor)
    : TBlitter(parent, depth, std::move(initialMotor)), m_lastUpdate(TMyTime::Now()), m_surface(TBlitter::GetSurface())
{
}

TParticleBlitter::~TParticleBlitter()
{
    // Layers are shared and can outlive the blitter, so their plain back pointer must be cleared
    // here.
    for (const std::shared_ptr<TAbstractParticleLayer>& layer : m_layers)
        if (layer->GetOwner() == this)
            layer->SetOwner(nullptr);
}

void TParticleBlitter::UpdateState(bool /*fullRedraw*/)
{
    // Both updates run as separate statements; joined directly by || the second would be skipped
    // whenever the first reports a change.
    const bool speedChanged = m_speed.Update(GetFrameTime());
    const bool rateChanged = m_emissionRate.Update(GetFrameTime());
    m_factorsChanged = speedChanged || rateChanged;
}

bool TParticleBlitter::IsStillAt(int64_t elapsedMilliseconds) const
{
    // With 40 still milliseconds, frames up to 39 ms after the last update are skipped, provided
    // that neither the factors nor the position changed.
    return m_pacedByPixel && m_stillMilliseconds > 0 && elapsedMilliseconds >= 0 &&
           elapsedMilliseconds < m_stillMilliseconds && !m_factorsChanged && !TBlitter::IsInMotion() &&
           GetPosition() == GetPreviousPosition();
}

bool TParticleBlitter::IsInMotion() const
{
    if (TBlitter::IsInMotion())
        return true;
    if (!m_pacedByPixel)
        return false;
    if (m_emissionRate.GetCurrent() > 0.0f)
        return true;
    // The count is one more than the particles in use, so above 1 means that some are left.
    return std::any_of(m_layers.begin(), m_layers.end(), [](const std::shared_ptr<TAbstractParticleLayer>& layer) {
        return layer->GetParticleCount() > 1;
    });
}

void TParticleBlitter::RecalcRect()
{
    const int64_t elapsed = (GetFrameTime() - m_lastUpdate).ToMilliseconds();
    // The rectangle stays as it is, so the frame redraws nothing of it.
    if (IsStillAt(elapsed))
        return;
    // A frame time before the last update (a prewarm, a last update set ahead) is no step back in
    // time for the particles.
    const auto milliseconds = static_cast<int32_t>(std::clamp<int64_t>(elapsed, 0, INT_MAX));
    // Set only when the layers really update. Skipped frames leave it alone, so their milliseconds
    // reach the layers with the next update.
    m_lastUpdate = GetFrameTime();
    TMyRect rect;
    // INT_MAX is the neutral start for the minimum below; the layer that changes soonest decides.
    m_stillMilliseconds = m_layers.empty() ? 0 : INT_MAX;
    for (const std::shared_ptr<TAbstractParticleLayer>& layer : m_layers) {
        rect = UniteRects(rect, layer->Update(milliseconds));
        m_stillMilliseconds = std::min(m_stillMilliseconds, layer->GetStillMilliseconds());
    }
    if (IsRectEmpty(rect)) {
        rect.width = 0;
        rect.height = 0;
        if (m_disposeWhenEmpty)
            MarkObsolete();
    }
    // The layers work in screen coordinates already.
    SetCurrentRect(rect);
    SetDirty();
}

void TParticleBlitter::Draw(const TMyRect& clip)
{
    TBlitSurface* surface = EnsureTargetSurface();
    if (surface == nullptr)
        return;
    const TMyPoint origin = LocalToGlobalPoint(TMyPoint(0, 0), false);
    for (const std::shared_ptr<TAbstractParticleLayer>& layer : m_layers) {
        // Frames are renewed before drawing, so that no layer draws from a picture deleted since
        // the last frame.
        layer->RefreshFrames(*surface);
        layer->DrawInside(clip, origin);
    }
    surface->GetDirtyTileMap().MarkRect(IntersectRects(clip, GetHitRect()));
    surface->AfterDrawBufferCopy();
}

void TParticleBlitter::SetSurface(TBlitSurface* surface)
{
    // Null only forgets the surface; the loaded frames stay, and EnsureTargetSurface may take up
    // the base class's surface later.
    m_surface = surface;
    if (surface == nullptr)
        return;
    for (const std::shared_ptr<TAbstractParticleLayer>& layer : m_layers)
        layer->LoadFrames(*surface);
}

TBlitSurface* TParticleBlitter::GetTargetSurface() const
{
    return m_surface != nullptr ? m_surface : TBlitter::GetSurface();
}

TBlitSurface* TParticleBlitter::EnsureTargetSurface()
{
    // The surface may not have been available at construction. Going through SetSurface also loads
    // the frames of layers added in the meantime.
    if (m_surface == nullptr) {
        if (TBlitSurface* surface = TBlitter::GetSurface())
            SetSurface(surface);
    }
    return m_surface;
}

void TParticleBlitter::AddLayer(std::shared_ptr<TAbstractParticleLayer> layer)
{
    if (!layer)
        throw std::invalid_argument("a particle blitter cannot hold a null layer");
    // Checked before anything changes, so a rejected layer keeps its owner and is not added.
    if (layer->GetOwner() != nullptr)
        throw std::invalid_argument("the particle layer \"" + layer->GetName() + "\" belongs to a blitter already");
    layer->SetOwner(this);
    m_layers.push_back(layer);
    if (m_surface != nullptr)
        layer->LoadFrames(*m_surface);
}

void TParticleBlitter::SetEmissionRateAnimation(float target, float current, float start,
                                                std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    m_emissionRate.SetTarget(target);
    m_emissionRate.SetCurrent(current);
    m_emissionRate.SetStart(start);
    // A null fader leaves the present one in place; it does not remove it.
    if (fader)
        m_emissionRate.SetFader(std::move(fader));
}

void TParticleBlitter::SetSpeedAnimation(float target, float current, float start,
                                         std::unique_ptr<TTimeIntervalFactorizer> fader)
{
    m_speed.SetTarget(target);
    m_speed.SetCurrent(current);
    m_speed.SetStart(start);
    if (fader)
        m_speed.SetFader(std::move(fader));
}

std::shared_ptr<TConnection> TParticleBlitter::StopWhenFinished(TTIFUser& user)
{
    return user.ConnectEvent(
        kTIFEventFinished, this, [this](const TTIFEvent&) { Stop(); }, kStopListenerPriority);
}

void TParticleBlitter::Stop()
{
    // A running fader would carry the rate up again from its start value.
    m_emissionRate.SetFader(nullptr);
    m_emissionRate.SetTarget(0.0f);
    m_emissionRate.SetCurrent(0.0f);
    m_disposeWhenEmpty = true;
}

void TParticleBlitter::Burst()
{
    const TMyTime now = TMyTime::Now();
    // Puts the last update 1 ms before now, so the step covers 1 ms and not the time since the
    // previous frame.
    SetLastUpdateTime(TMyTime::PlusMilliseconds(now, -1));
    AdvanceTo(now, false);
    // Comes after the step because it sets the emission rate to zero.
    Stop();
}

TMyPoint TParticleBlitter::GetEmitDirection()
{
    TMyPoint v(GetPosition().x - GetPreviousPosition().x, GetPosition().y - GetPreviousPosition().y);
    // Without movement the vector points down, which the 180 degrees below turn into up. With
    // movement, particles fly opposite to it when direction and spread are 0.
    if (v == TMyPoint(0, 0))
        v = TMyPoint(0, 1);
    const auto s = static_cast<int32_t>(m_speed.GetCurrent() * 1000.0f);
    // For speeds up to about 0.01 the vector keeps the length of the movement itself.
    if (std::abs(s) > 10)
        v = SetPointLength(v, static_cast<float>(s));
    const int32_t random = m_spread != 0 ? NextParticleRandom() % m_spread : 0;
    // Direction 90 with spread 40 gives angles from 250 to 289.
    const int32_t angle = random - m_spread / 2 + m_direction + 180;
    return RotatePoint(v, static_cast<float>(angle));
}

void PrewarmBlitter(TBlitter& blitter)
{
    // A particle blitter's last update thereby moves 12 seconds back, so its next frame at the
    // present time gives the layers about 12000 ms at once.
    blitter.AdvanceTo(TMyTime::PlusMilliseconds(TMyTime::Now(), -kPrewarmMilliseconds), false);
}

} // namespace GFX
