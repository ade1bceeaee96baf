/*
 * Aims through the cursor's cell, then advances the cursor and places the particle at the new
 * cell.
 */
#include "engine/particles/ConsistentGridParticleEmitter.h"

#include <cmath>

namespace GFX {

TConsistentGridParticleEmitter::TConsistentGridParticleEmitter(int32_t count, int32_t spacing, const TMyPoint& centre)
    : m_spacing(spacing), m_count(count < 1 ? 1 : count), m_halfExtent(m_count * spacing / 2), m_centre(centre)
{
}

TParticleEmission TConsistentGridParticleEmitter::EmitPoint(const TMyPoint& base)
{
    const double dx = m_cursor.x * m_spacing - m_centre.x;
    const double dy = m_cursor.y * m_spacing - m_centre.y;
    // atan2 gives 0 for a cell to the right, while rotation 0 points up, so 90 is added.
    SetRotation(ParticleRotation(std::atan2(dy, dx) * 180.0 * 0.3183098861837907 + 90.0));
    if (++m_cursor.x >= m_count) {
        m_cursor.x = 0;
        if (++m_cursor.y >= m_count)
            m_cursor.y = 0;
    }
    TParticleEmission emission;
    emission.direction = TurnedUpward();
    // With count 3 and spacing 10 the half extent is 15, so columns lie at -15, -5 and 5 pixels.
    emission.position = AddPoints(
        base, TMyPoint((m_cursor.x * m_spacing - m_halfExtent) * 1000, (m_cursor.y * m_spacing - m_halfExtent) * 1000));
    return emission;
}

} // namespace GFX
