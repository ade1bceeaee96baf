/*
 * Restarts and steps single particles in integer thousandths of a pixel, and supplies their random
 * numbers.
 */
#include "engine/particles/AbstractParticle.h"

#include "engine/foundation/Randomizer.h"
#include "engine/particles/ParticleEmission.h"

namespace GFX {

int32_t NextParticleRandom()
{
    if (TRandomizer* randomizer = TRandomizer::GetSingleton())
        return randomizer->GetNext();
    static uint32_t state = 12345;
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

void TAbstractParticle::Restart()
{
    m_state = TParticleState::Alive;
    m_age = 0;
    // The lifetime is set before Init runs, so Init can read or replace it.
    m_lifetime = GetLifetimeMs();
    Init();
}

TMyPoint TAbstractParticle::GetPosition() const
{
    return TMyPoint(m_position.x / 1000, m_position.y / 1000);
}

TMyPoint TAbstractParticle::Advance(int32_t ms)
{
    m_age += ms;
    // At lifetime 100, a step from age 90 to 110 expires the particle without Update or movement.
    if (m_age > m_lifetime) {
        m_state = TParticleState::Expired;
        return GetPosition();
    }
    Update(ms);
    // The fraction is dropped at each step: 3 ms at 0.5 moves 1, not 1.5.
    m_position.x += static_cast<int32_t>(static_cast<float>(ms) * m_velocity.x);
    m_position.y += static_cast<int32_t>(static_cast<float>(ms) * m_velocity.y);
    return GetPosition();
}

} // namespace GFX
