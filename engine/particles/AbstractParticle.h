#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/animation/ClassPool.h"
#include "engine/foundation/Point.h"

namespace GFX {

class TAbstractParticleLayer;
class TDIBParticleFrames;

enum class TParticleState : int32_t
{
    Alive = 0,
    Free = 1,
    // Died during its last advance; its layer takes it back at the next update.
    Expired = 2,
};

// One particle of a layer's fixed array. Units: positions in thousandths of a pixel (screen
// coordinates), velocities in thousandths of a pixel per millisecond, ages and lifetimes in
// milliseconds. Particles are made and destroyed only with their layer's array; a kind adds its
// own fields and fixes lifetime, rate, start (Init) and motion (Update).
class TAbstractParticle
{
public:
    TAbstractParticle() = default;
    TAbstractParticle(const TAbstractParticle&) = delete;
    TAbstractParticle& operator=(const TAbstractParticle&) = delete;

    static void* operator new(std::size_t size) { return TClassPool<TAbstractParticle>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TAbstractParticle>::Release(p, size); }

    // Takes position and direction from the layer's EmitPoint and sets the velocity.
    virtual void Init() = 0;
    virtual int32_t GetLifetimeMs() = 0;
    // Changes the velocity for a step of ms milliseconds; it never moves the particle.
    virtual void Update(int32_t ms) = 0;
    virtual ~TAbstractParticle() = default;
    // Alive, age 0, a new lifetime, then Init.
    virtual void Restart();
    virtual TDIBParticleFrames* GetFrameHandle() const = 0;
    // Particles per millisecond that one emitter of this kind starts.
    virtual float GetEmissionRate() const = 0;
    virtual std::string GetName() const = 0;

    // In whole pixels, each coordinate truncated toward zero.
    TMyPoint GetPosition() const;
    // Ages the particle; past its lifetime it expires where it is, otherwise Update runs and the
    // position moves by trunc(ms × v). A particle whose age equals its lifetime is still alive.
    // Returns GetPosition.
    TMyPoint Advance(int32_t ms);

    const TMyPoint& GetRawPosition() const { return m_position; }
    const TMyFloatPoint& GetVelocity() const { return m_velocity; }
    int32_t GetAge() const { return m_age; }
    int32_t GetLifetime() const { return m_lifetime; }
    TAbstractParticleLayer* GetLayer() const { return m_layer; }
    TParticleState GetState() const { return m_state; }
    int32_t GetVariant() const { return m_variant; }

    void SetRawPosition(const TMyPoint& position) { m_position = position; }
    void SetVelocity(const TMyFloatPoint& velocity) { m_velocity = velocity; }
    void SetAge(int32_t age) { m_age = age; }
    void SetLifetime(int32_t lifetime) { m_lifetime = lifetime; }
    void SetLayer(TAbstractParticleLayer* layer) { m_layer = layer; }
    void SetState(TParticleState state) { m_state = state; }
    void SetVariant(int32_t variant) { m_variant = variant; }

protected:
    TMyPoint m_position;
    TMyFloatPoint m_velocity;
    int32_t m_age = 0;
    int32_t m_lifetime = 0;
    // Not owned.
    TAbstractParticleLayer* m_layer = nullptr;
    TParticleState m_state = TParticleState::Free;
    int32_t m_variant = 0;
};

} // namespace GFX
