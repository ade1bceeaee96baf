/*
 * Picks the screen point where a layer's next particle starts, spread along the owner's latest
 * movement.
 */
#include "engine/particles/AbstractParticleLayer.h"

#include "engine/particles/ParticleBlitter.h"

namespace GFX {

TMyPoint TAbstractParticleLayer::GetEmitBasePoint() const
{
    if (m_owner == nullptr)
        return TMyPoint(0, 0);
    const TMyPoint previous = m_owner->GetMotorContainer().GetPreviousPosition();
    const TMyPoint current = m_owner->GetMotorPosition();
    TMyPoint q;
    // A previous position of exactly (0, 0) counts as not yet placed, so nothing is strewn along
    // the jump from there.
    if (previous == TMyPoint(0, 0) && current != TMyPoint(0, 0)) {
        q = m_owner->LocalToGlobalPoint(TMyPoint(0, 0), false);
    } else {
        // With x going from 10 to 20, t = 500 gives 15.
        const int32_t t = NextParticleRandom() % 1000 + 1;
        const TMyPoint between(previous.x + (current.x - previous.x) * t / 1000,
                               previous.y + t * (current.y - previous.y) / 1000);
        q = m_owner->LocalToGlobalPoint(between, true);
    }
    return TMyPoint(q.x * 1000, q.y * 1000);
}

} // namespace GFX
