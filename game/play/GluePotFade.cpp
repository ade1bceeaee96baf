#include "game/play/GluePotFade.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/render/Blitter.h"

namespace NoNo {

void TGluePotFade::Start(GFX::TBlitter& pot)
{
    pot.SetAlphaFader(std::make_unique<GFX::TLinearTIF>(kFadeMs, GFX::RepeatMode::PlayOnceBackwards, 0));
    // The last step of the fade is drawn even when nothing else on the screen moves then.
    pot.ScheduleRefresh(kFadeMs);
}

} // namespace NoNo
