#pragma once

#include "engine/host/TiledTransition.h"

namespace GFX {

// The engine's fade: one tile over the whole area and a single pass lasting the whole duration.
class TSimpleFadeTransition : public TTiledTransition
{
public:
    TSimpleFadeTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds);

    void Prepare() override;
    // Marks the one tile on the first call only.
    void Step() override;
    int32_t GetDuration() const override { return GetDurationMilliseconds(); }

    bool IsStepped() const { return m_stepped; }

private:
    bool m_stepped = false;
};

} // namespace GFX
