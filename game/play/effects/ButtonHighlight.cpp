/*
 * Builds the ring from a motor that stands at the given centre and an animator driven by an
 * ease-out time function, then tags it for later lookup.
 */
#include "game/play/effects/ButtonHighlight.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/widgets/OneUseDIBBlitter.h"

namespace NoNo {

GFX::TBlitter* TButtonHighlight::Show(GFX::TCompositeBlitter& parent, const GFX::TMyPoint& centre,
                                      const std::string& tag)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Five repeats after the first pass make six rounds of 1600 ms, 9600 ms in all.
    auto rounds = std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kRoundMs),
                                                       GFX::TEaseInOutTIF::kEaseOut, GFX::RepeatMode::RepeatAscending,
                                                       kRepeatCount);
    auto* ring =
        new GFX::TOneUseDIBBlitter(&parent, kDepth, std::make_unique<GFX::TStandingMotor>(centre),
                                   std::make_unique<GFX::TDynamicBlitAnimator>("buttonhighlight", std::move(rounds)));
    // The ring goes by itself after its rounds, so finding it by tag is sturdier than keeping the
    // returned pointer.
    ring->SetTag(tag);
    return ring;
}

} // namespace NoNo
