/*
 * Makes a ring of particles around a point in one go by letting a new particle blitter catch up on
 * a backdated moment, then stopping it.
 */
#include "game/play/effects/OwlBurst.h"

#include <memory>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "game/particles/OwlParticles.h"

namespace NoNo {

// The halving drops an odd pixel: a cell of 45 at scale 1.5 gives 30 + 22 = 52.
int32_t TOwlBurst::Radius(int32_t cellSize, float scale)
{
    return int32_t(20.0f * scale + float(cellSize / 2));
}

GFX::TParticleBlitter* TOwlBurst::Start(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& at, int32_t cellSize,
                                        float scale)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    auto* burst = new GFX::TParticleBlitter(&screen, kDepth, std::make_unique<GFX::TStandingMotor>(at));
    auto layer = std::make_shared<OwlParticles::OwlparticleLayer>();
    layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(Radius(cellSize, scale)));
    burst->AddLayer(layer);
    // The kind emits 36 particles a millisecond: one millisecond brought forward is the whole burst.
    burst->SetLastUpdateTime(GFX::TMyTime::Minus(now, GFX::TMyTime::FromMilliseconds(kBurstMilliseconds)));
    // Has to come before Stop: the particles of the backdated millisecond are made in this call,
    // and a stopped burst would have none.
    burst->AdvanceTo(now, false);
    burst->Stop();
    return burst;
}

} // namespace NoNo
