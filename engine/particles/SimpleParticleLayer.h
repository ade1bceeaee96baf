#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/particles/AbstractParticle.h"
#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticleFrames.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/DirtyTileMap.h"

namespace GFX {

// A layer of N particles of kind P that start where the owning blitter moved, flying in its emit
// direction. Particles sit in a fixed array; free ones are found through a fixed stack of indexes,
// so an update or a draw allocates nothing. Emission runs once per elapsed millisecond, so one
// long frame starts as many particles, at the same moments, as short frames over the same time.
template <class P, int32_t N> class TSimpleParticleLayer : public TAbstractParticleLayer
{
    static_assert(N >= 1, "a layer holds at least one particle");
    static_assert(std::is_base_of_v<TAbstractParticle, P>, "layers hold particles");

public:
    TSimpleParticleLayer()
    {
        for (int32_t i = 0; i < N; ++i) {
            m_particles[std::size_t(i)].SetLayer(this);
            m_freeStack[std::size_t(i)] = i;
        }
    }

    void LoadFrames(TBlitSurface& surface) override { Frames().Load(surface); }
    void RefreshFrames(TBlitSurface& surface) override { Frames().Refresh(surface); }

    TMyRect Update(int32_t ms) override
    {
        TMyRect changed;
        const auto add = [&changed](const TMyPoint& point) {
            changed = IsRectEmpty(changed) ? TMyRect(point, 1, 1) : ExtendRectToPoint(changed, point);
        };
        m_stillMilliseconds = kLongestStillMilliseconds;
        for (int32_t i = 0; i < N; ++i) {
            P& particle = m_particles[std::size_t(i)];
            if (particle.GetState() == TParticleState::Alive) {
                add(particle.Advance(ms));
                NoteStillTime(particle);
            } else if (particle.GetState() == TParticleState::Expired) {
                add(particle.GetPosition());
                particle.SetState(TParticleState::Free);
                m_freeStack[std::size_t(++m_top)] = i;
            }
        }
        UpdateEmitters(ms);
        const float factor = GetOwner() != nullptr ? GetOwner()->GetEmissionRateFactor() : 0.0f;
        for (int32_t k = 0; k < ms; ++k) {
            const int32_t remaining = ms - k;
            const float x =
                m_particles[0].GetEmissionRate() * static_cast<float>(m_emitterCount) * factor + m_remainder;
            // A rate beyond any layer's size would not fit an int; it fills the layer all the same.
            const int32_t count = x < static_cast<float>(INT_MAX / 2) ? static_cast<int32_t>(x) : INT_MAX / 2;
            m_remainder = x - static_cast<float>(count);
            for (int32_t started = 0; started < count && m_top >= 0; ++started) {
                P& particle = m_particles[std::size_t(m_freeStack[std::size_t(m_top)])];
                particle.Restart();
                --m_top;
                add(particle.Advance(remaining));
                NoteStillTime(particle);
            }
        }
        if (m_top < N - 1) {
            const int32_t margin = std::max(Frames().GetMaxWidth() / 2, Frames().GetMaxHeight() / 2);
            changed = TMyRect(changed.origin.x - margin, changed.origin.y - margin, changed.width + 2 * margin + 1,
                              changed.height + 2 * margin + 1);
        }
        return changed;
    }

    void Draw(uint8_t* targetBuffer, const TMyPoint& /*origin*/, TDirtyTileMap* dirtyMap) override
    {
        const TDIBParticleFrames& frames = Frames();
        for (const P& particle : m_particles) {
            if (particle.GetState() != TParticleState::Alive)
                continue;
            frames.DrawParticle(particle, targetBuffer);
            if (dirtyMap != nullptr)
                dirtyMap->MarkRect(FrameReach(particle));
        }
    }

    void DrawInside(const TMyRect& clip, const TMyPoint& /*origin*/) override
    {
        const TDIBParticleFrames& frames = Frames();
        for (const P& particle : m_particles) {
            // A particle whose frame cannot reach the clip is not looked at.
            if (particle.GetState() == TParticleState::Alive && RectsOverlap(FrameReach(particle), clip))
                frames.DrawParticle(particle, nullptr, clip);
        }
    }

    // Where any frame of the particle can draw: frames are centred on it and none is larger than the
    // largest.
    TMyRect FrameReach(const P& particle) const
    {
        const int32_t w = Frames().GetMaxWidth();
        const int32_t h = Frames().GetMaxHeight();
        const TMyPoint position = particle.GetPosition();
        return TMyRect(position.x - w, position.y - h, 2 * w, 2 * h);
    }

    int32_t GetStillMilliseconds() const override { return m_stillMilliseconds; }
    int32_t GetParticleCount() const override { return N - m_top; }
    int32_t GetCapacity() const override { return N; }
    std::string GetName() const override { return m_particles[0].GetName(); }

    // The owner's emit direction, then the base point.
    TParticleEmission EmitPoint() override
    {
        TParticleEmission emission;
        const TMyPoint direction = GetOwner() != nullptr ? GetOwner()->GetEmitDirection() : TMyPoint(0, 1);
        emission.direction = TMyFloatPoint(static_cast<float>(direction.x), static_cast<float>(direction.y));
        emission.position = GetEmitBasePoint();
        return emission;
    }

    // Called once per update before the emission; the simple layer has no emitters.
    virtual void UpdateEmitters(int32_t /*ms*/) {}

    const P& GetParticle(int32_t index) const { return m_particles[std::size_t(index)]; }
    P& GetParticle(int32_t index) { return m_particles[std::size_t(index)]; }
    // Index of the topmost free-stack entry; -1 when every particle is in use.
    int32_t GetFreeTop() const { return m_top; }
    int32_t GetFreeEntry(int32_t entry) const { return m_freeStack[std::size_t(entry)]; }
    float GetRemainder() const { return m_remainder; }
    int32_t GetEmitterCount() const { return m_emitterCount; }

protected:
    TDIBParticleFrames& Frames() const { return *m_particles[0].GetFrameHandle(); }

    // A layer that stands still longer still updates this often, so that new particles appear in time.
    static constexpr int32_t kLongestStillMilliseconds = 100;

    // Shortens the still time to what the particle needs to move a pixel (velocities are in
    // thousandths of a pixel a millisecond) or to show its next frame.
    void NoteStillTime(const P& particle)
    {
        if (particle.GetState() != TParticleState::Alive)
            return;
        const TMyFloatPoint& velocity = particle.GetVelocity();
        const float fastest = std::max(std::abs(velocity.x), std::abs(velocity.y));
        if (fastest * static_cast<float>(m_stillMilliseconds) > 1000.0f)
            m_stillMilliseconds = static_cast<int32_t>(1000.0f / fastest);
        const int32_t frames = Frames().GetFrameCount(particle.GetVariant());
        if (frames > 1)
            m_stillMilliseconds = std::min(m_stillMilliseconds, particle.GetLifetime() / frames);
    }

    std::array<P, std::size_t(N)> m_particles;
    std::array<int32_t, std::size_t(N)> m_freeStack{};
    int32_t m_top = N - 1;
    float m_remainder = 0.0f;
    // Multiplies the kind's rate: 1 for a simple layer, the number of emitters for a multi-emitter one.
    int32_t m_emitterCount = 1;
    int32_t m_stillMilliseconds = 0;
};

} // namespace GFX
