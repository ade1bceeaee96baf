/*
 * Runs the smoke in two stages. Start bursts a puff at the field and returns a second emitter, the
 * plume, whose motor carries it to the clock; CircleTheClock then takes that plume, queues
 * straight legs round the window and ends it. The second call belongs after the plume's 700 ms
 * flight, because its first leg begins at the arrival point at the moment of the call.
 */
#include "game/play/effects/CursedSmoke.h"

#include <memory>
#include <utility>

#include "engine/animation/CompositeMotor.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "game/particles/CursedTileParticles.h"

namespace NoNo {

namespace {

constexpr int32_t kToClockMs = 700;
constexpr int32_t kLegMs = 250;
// The plume's emission factor: one particle of the smoke's 100 per ms every 10 ms, thinning to
// one in about 110 ms before it stops.
constexpr float kPlumeRate = 0.001f;
constexpr float kThinPlumeRate = 0.00009f;
constexpr int32_t kPlumeSpread = 50;

// The clock's window in design points: the plume arrives at its top left corner, goes round it
// clockwise and leaves upwards.
constexpr GFX::TMyPoint kArrival{753, 586};
// The fourth leg closes the loop at the arrival point and the fifth climbs 90 points from there.
// Each leg takes the same time, so the plume moves faster along the 260-point sides than along the
// 170-point ones.
constexpr GFX::TMyPoint kRound[] = {{1013, 586}, {1013, 756}, {753, 756}, {753, 586}, {753, 496}};

// Cuts toward zero, so 753 at scale 0.5 becomes 376. The drift's end and the first leg's start
// both come from here, so they meet on the same pixel.
GFX::TMyPoint Scaled(const GFX::TMyPoint& point, float scale)
{
    return {int32_t(float(point.x) * scale), int32_t(float(point.y) * scale)};
}

} // namespace

GFX::TParticleBlitter* TCursedSmoke::Start(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& field, int32_t cellSize,
                                           float scale)
{
    auto* puff = new GFX::TPreserveColorParticleBlitter(&screen, std::make_unique<GFX::TStandingMotor>(field));
    auto puffLayer = std::make_shared<CursedTileParticles::SmokeCircleLayer>();
    // The radius is half a cell plus a scaled margin of 20: a cell of 45 at scale 1 gives 22 + 20
    // = 42, as the halving is a whole-number division.
    puffLayer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(int32_t(20.0f * scale + float(cellSize / 2))));
    puff->AddLayer(std::move(puffLayer));
    puff->Burst();

    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime arrival = GFX::TMyTime::PlusMilliseconds(now, kToClockMs);
    // The orbit is laid round the origin because it is only an offset; the drift supplies the
    // screen position. Both end at the same arrival time.
    auto orbit = std::make_unique<GFX::TPathMotor>(
        std::make_unique<GFX::TEaseInOutTIF>(now, arrival, GFX::TEaseInOutTIF::kEaseInOut, 0, 0), false);
    orbit->SetRandomOrbitPath({0, 0}, {0, int32_t(10.0f * scale)}, 1, 90, 40, int32_t(30.0f * scale), 0.2f, 1.0f);
    auto drift = std::make_unique<GFX::TStraightMotor>(field, Scaled(kArrival, scale),
                                                       std::make_unique<GFX::TLinearTIF>(now, arrival, 0, 0));
    auto* plume = new GFX::TPreserveColorParticleBlitter(
        &screen, std::make_unique<GFX::TCompositeMotor>(std::move(orbit), std::move(drift), 0));
    plume->SetTag(kHoveringTag);
    plume->SetSpread(kPlumeSpread);
    plume->AddLayer(std::make_shared<CursedTileParticles::SmokeLayer>());
    // Equal rates and no time function keep the emission constant until CircleTheClock replaces
    // it.
    plume->SetEmissionRateAnimation(kPlumeRate, kPlumeRate, kPlumeRate, nullptr);
    return plume;
}

void TCursedSmoke::CircleTheClock(GFX::TParticleBlitter& plume, float scale)
{
    const GFX::TMyTime start = GFX::TMyTime::Now();
    GFX::TMyPoint from = Scaled(kArrival, scale);
    GFX::TBlitMotor* last = nullptr;
    int32_t leg = 0;
    for (const GFX::TMyPoint& corner : kRound) {
        const GFX::TMyPoint to = Scaled(corner, scale);
        // The legs' time windows abut: the first runs from 0 to 250 ms after the start, the fifth
        // from 1000 to 1250 ms.
        auto motor = std::make_unique<GFX::TStraightMotor>(
            from, to,
            std::make_unique<GFX::TLinearTIF>(GFX::TMyTime::PlusMilliseconds(start, kLegMs * leg),
                                              GFX::TMyTime::PlusMilliseconds(start, kLegMs * (leg + 1)), 0, 0));
        // The raw pointer is taken before the move, which leaves motor empty; the plume's motor
        // container owns the leg from then on. After the loop it names the final leg, on which the
        // stop below depends.
        last = motor.get();
        plume.GetMotorContainer().Enqueue(std::move(motor));
        from = to;
        ++leg;
    }
    // leg has counted to 5 here, so the last leg starts at 1000 ms and the change of rate spans
    // 1000 to 1250 ms.
    const int32_t lastLeg = kLegMs * (leg - 1);
    plume.SetEmissionRateAnimation(
        kThinPlumeRate, kPlumeRate, kPlumeRate,
        std::make_unique<GFX::TLinearTIF>(GFX::TMyTime::PlusMilliseconds(start, lastLeg),
                                          GFX::TMyTime::PlusMilliseconds(start, lastLeg + kLegMs), 0, 0));
    // The plume stops where its round ends; Stop lets its last particles fade before it goes.
    plume.StopWhenFinished(*last);
}

} // namespace NoNo
