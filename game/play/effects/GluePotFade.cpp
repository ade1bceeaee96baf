#include "game/play/effects/GluePotFade.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/Blitter.h"

namespace NoNo {

void TGluePotFade::Start(GFX::TBlitter& pot)
{
    Between(pot, 0, kFadeMs);
}

void TGluePotFade::Between(GFX::TBlitter& pot, int32_t fromMs, int32_t toMs)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    pot.SetAlphaFader(std::make_unique<GFX::TLinearTIF>(GFX::TMyTime::PlusMilliseconds(now, fromMs),
                                                        GFX::TMyTime::PlusMilliseconds(now, toMs),
                                                        GFX::RepeatMode::PlayOnceBackwards, 0));
    // The last step of the fade is drawn even when nothing else on the screen moves then.
    pot.ScheduleRefresh(toMs);
}

} // namespace NoNo
