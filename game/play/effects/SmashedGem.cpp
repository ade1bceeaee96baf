/*
 * Shows a gem breaking up and the glue flying to it. Break starts two things at the field: the
 * gem's own animation, which rises a little while it falls apart, and a single burst of shards.
 * StreamGlue sends several particle streams from the pot to the field, each on its own arc and
 * each arriving a little later than the one before. All of them are handed to the screen with
 * their end already arranged, so the caller keeps nothing.
 */
#include "game/play/effects/SmashedGem.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/animation/CompositeMotor.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/particles/RandomRectParticleEmitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/particles/BreakingGem.h"
#include "game/particles/MagicGlueParticles.h"
#include "game/screens/GemCounter.h"

namespace NoNo {

namespace {

// The rise takes only the first 350 ms of these, so the gem stays at the top for the other 1050
// while it breaks.
constexpr int32_t kBreakMs = 1400;
constexpr int32_t kRiseMs = 350;
constexpr int32_t kRise = 90;
// Stream i arrives after 1000 + 150 * i ms: the first at 1000, the second at 1150, the third at
// 1300.
constexpr int32_t kFirstStreamMs = 1000;
constexpr int32_t kStreamDelayMs = 150;
// The glue's glows are sparse for a stream of their own; this many times their rate reads as one.
constexpr float kStreamDensity = 2.0f;

// A negative count gives an earlier time, which Break uses to backdate the shards.
GFX::TMyTime Later(const GFX::TMyTime& time, int32_t milliseconds)
{
    return GFX::TMyTime::PlusMilliseconds(time, milliseconds);
}

} // namespace

std::string TSmashedGem::BrokenGemAnimation(TFieldState fieldState)
{
    // The state's number picks the cut among the gem counter's six.
    return std::string("broken-gem-") + TGemCounter::GetColourName(FieldStateNumber(fieldState)) + "_anim.bmp";
}

void TSmashedGem::Break(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& field, TFieldState fieldState,
                        int32_t cellSize, float scale)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    auto breaking = std::make_unique<GFX::TDynamicBlitAnimator>(
        BrokenGemAnimation(fieldState),
        std::make_unique<GFX::TEaseInOutTIF>(now, Later(now, kBreakMs), GFX::TEaseInOutTIF::kEaseOut, 0, 0));
    // The gem lives as long as this animation, so the reference is taken before the animator is
    // moved into the blitter.
    GFX::TBlitAnimator& look = *breaking;
    // Up is towards smaller y; at scale 1.5 the gem rises 135 pixels.
    const GFX::TMyPoint top(field.x, field.y - int32_t(float(kRise) * scale));
    auto* gem = new GFX::TDIBBlitter(
        &screen, kDepth,
        std::make_unique<GFX::TStraightMotor>(
            field, top,
            std::make_unique<GFX::TEaseInOutTIF>(now, Later(now, kRiseMs), GFX::TEaseInOutTIF::kEaseOut, 0, 0)),
        std::move(breaking), GFX::THotspot::Centre);
    gem->SetTag(kBrokenGemTag);
    // Broken apart, it is gone.
    gem->DisposeWhenFinished(look);

    auto* shards = new GFX::TParticleBlitter(&screen, kDepth, std::make_unique<GFX::TStandingMotor>(field));
    shards->SetTag(kShardsTag);
    auto layer = std::make_shared<BreakingGem::GemFragmentsLayer>();
    layer->AddEmitter(std::make_shared<GFX::TRandomRectParticleEmitter>(cellSize, cellSize));
    shards->AddLayer(std::move(layer));
    // Backdated by one millisecond, the shards have just that much emission to catch up on in
    // AdvanceTo; Stop then ends it, so they fly off as one burst.
    shards->SetLastUpdateTime(Later(now, -1));
    shards->AdvanceTo(now, false);
    shards->Stop();
}

// The arc's height grows with the distance and with the stream's number, which keeps the streams
// apart. Over 700 pixels at scale 1 the first three get 30, 50 and 70; over 350 pixels they get
// half of that, and with pot and field at one point 0.
int32_t TSmashedGem::StreamBulge(int32_t stream, const GFX::TMyPoint& pot, const GFX::TMyPoint& field, float scale)
{
    const double dx = double(field.x - pot.x);
    const double dy = double(field.y - pot.y);
    const double distance = std::sqrt(dx * dx + dy * dy);
    return int32_t(std::floor(distance / 700.0 * double(20 * stream + 30) * double(scale)));
}

void TSmashedGem::StreamGlue(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& pot, const GFX::TMyPoint& field,
                             float scale)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (int32_t i = 0; i < kStreamCount; ++i) {
        // Arc and line share this start and end, so the orbit is back at its origin just as the
        // line reaches the gem and the stream ends on the field exactly.
        const GFX::TMyTime arrival = Later(now, kFirstStreamMs + kStreamDelayMs * i);
        const int32_t bulge = StreamBulge(i, pot, field, scale);
        // An orbit that starts at the line, swings up to the bulge and comes back: added to the
        // straight flight, it bends the stream into a wobbly arc of its own.
        auto arc = std::make_unique<GFX::TPathMotor>(
            std::make_unique<GFX::TEaseInOutTIF>(now, arrival, GFX::TEaseInOutTIF::kEaseInOut, 0, 0), false);
        arc->SetRandomOrbitPath({0, 0}, {0, -bulge / 2}, 1, 90, 30, 20, 1.0f, -1.0f);
        auto line = std::make_unique<GFX::TStraightMotor>(
            pot, field, std::make_unique<GFX::TEaseInOutTIF>(now, arrival, GFX::TEaseInOutTIF::kEaseInOut, 0, 0));
        auto motor = std::make_unique<GFX::TCompositeMotor>(std::move(arc), std::move(line), 0);
        // Taken before the move, because the stream's emission is tied to the end of this motor
        // below.
        GFX::TBlitMotor& flight = *motor;
        auto* stream = new GFX::TPreserveColorParticleBlitter(&screen, std::move(motor));
        stream->SetTag(kGlueStreamTag);
        stream->AddLayer(std::make_shared<MagicGlueParticles::SmoothGlowLayer>());
        stream->AddLayer(std::make_shared<MagicGlueParticles::SmoothGlowTrailLayer>());
        stream->SetEmissionRateAnimation(kStreamDensity, kStreamDensity, kStreamDensity, nullptr);
        stream->StopWhenFinished(flight);
    }
}

} // namespace NoNo
