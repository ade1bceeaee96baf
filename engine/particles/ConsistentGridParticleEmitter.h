#pragma once

#include <cstdint>

#include "engine/particles/AbstractParticleEmitter.h"

namespace GFX {

// Walks a count × count grid of cells laid out around the base point, row by row, one cell per
// emission; each particle flies from the centre through the cell at the cursor and starts at the
// cell after it.
class TConsistentGridParticleEmitter : public TAbstractParticleEmitter
{
public:
    // Spacing in pixels; the centre in grid coordinates (pixels). A count below 1 counts as 1, so
    // the walk always wraps.
    TConsistentGridParticleEmitter(int32_t count, int32_t spacing, const TMyPoint& centre);

    void UpdatePosition(const TMyPoint& /*position*/, int32_t /*ms*/) override {}
    TParticleEmission EmitPoint(const TMyPoint& base) override;

    // (column, row) of the next cell.
    const TMyPoint& GetCursor() const { return m_cursor; }
    int32_t GetCount() const { return m_count; }
    int32_t GetSpacing() const { return m_spacing; }
    int32_t GetHalfExtent() const { return m_halfExtent; }
    const TMyPoint& GetCentre() const { return m_centre; }

private:
    TMyPoint m_cursor;
    int32_t m_spacing;
    int32_t m_count;
    int32_t m_halfExtent;
    TMyPoint m_centre;
};

} // namespace GFX
