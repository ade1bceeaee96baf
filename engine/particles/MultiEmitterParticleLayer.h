#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>

#include "engine/particles/AbstractParticleEmitter.h"
#include "engine/particles/SimpleParticleLayer.h"

namespace GFX {

// A layer whose particles start at its emitters, each particle at one chosen at random. It emits
// the kind's rate once per emitter, so it stays quiet until the first emitter is added.
template <class P, int32_t N> class TMultiEmitterParticleLayer : public TSimpleParticleLayer<P, N>
{
public:
    TMultiEmitterParticleLayer() { this->m_emitterCount = 0; }

    // Appends the emitter (the layer shares it) and raises the rate by one emitter's. A null
    // emitter throws std::invalid_argument and changes nothing.
    void AddEmitter(std::shared_ptr<TAbstractParticleEmitter> emitter)
    {
        if (!emitter)
            throw std::invalid_argument("a particle layer cannot emit from a null emitter");
        m_emitters.push_back(std::move(emitter));
        ++this->m_emitterCount;
    }

    // A random emitter (the choice first), the base point, then the emitter's own numbers.
    TParticleEmission EmitPoint() override
    {
        if (m_emitters.empty()) {
            TParticleEmission none;
            none.position = this->GetEmitBasePoint();
            none.direction = TMyFloatPoint(0.0f, -1000.0f);
            return none;
        }
        const auto index = static_cast<std::size_t>(static_cast<uint32_t>(NextParticleRandom()) % m_emitters.size());
        const TMyPoint base = this->GetEmitBasePoint();
        return m_emitters[index]->EmitPoint(base);
    }

    void UpdateEmitters(int32_t ms) override
    {
        TParticleBlitter* owner = this->GetOwner();
        if (owner == nullptr)
            return;
        const TMyPoint position = owner->LocalToGlobalPoint(owner->GetMotorPosition(), false);
        for (const std::shared_ptr<TAbstractParticleEmitter>& emitter : m_emitters)
            emitter->UpdatePosition(position, ms);
    }

    const std::deque<std::shared_ptr<TAbstractParticleEmitter>>& GetEmitters() const { return m_emitters; }

private:
    std::deque<std::shared_ptr<TAbstractParticleEmitter>> m_emitters;
};

} // namespace GFX
