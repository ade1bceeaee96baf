/*
 * Keeps two timers of the screen going, one for the wall's animations and one for the glows over
 * the gems. Connect sets them up, and OnTimer does the work of a tick and gives the wall's timer a
 * new period after each animation. The screen and the machine's speed are looked at again on every
 * tick.
 */
#include "game/play/effects/ScreenDecorations.h"

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Timer.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "game/model/Board.h"
#include "game/play/effects/AmbientAnimations.h"
#include "game/play/effects/GemCounterGlows.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// The wall waits this long, and up to the spread more, before its first animation.
constexpr int32_t kFirstAmbientMs = 9000;
constexpr int32_t kFirstAmbientSpreadMs = 6000;

} // namespace

void TScreenDecorations::Connect()
{
    // A draw of 7250 leaves 1250 after the modulo, so the first animation comes after 10250 ms.
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr && host->GetPerformanceLevel() != GFX::TPerformanceLevel::Slow)
        m_screen.AddDecorationTimer(kAmbientTimer, GFX::TMyTime::FromMilliseconds(
                                                       kFirstAmbientMs + DrawRandomNumber() % kFirstAmbientSpreadMs));
    StartGemGlows();
}

bool TScreenDecorations::OnTimer(int timerId)
{
    // Only a foreign id gives false; the two own timers count as handled even when the tick does
    // nothing.
    if (timerId != kAmbientTimer && timerId != kGlowTimer)
        return false;
    GFX::TGameBase* host = GetScreenHost();
    GFX::TCompositeBlitter* screen = m_screen.DecoratedStage();
    if (host == nullptr || screen == nullptr || host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow)
        return true;
    if (timerId == kGlowTimer) {
        if (TGemCounter* pile = m_screen.GemPile())
            TGemCounterGlows::Tick(*pile, *m_screen.DecoratedPileLayer());
        return true;
    }
    // A tutorial keeps its wall still and the timer as it is.
    if (m_screen.KeepsWallStill())
        return true;
    TAmbientAnimations::Play(*screen, true);
    if (std::shared_ptr<GFX::TTimer> timer = m_screen.FindDecorationTimer(kAmbientTimer))
        timer->SetPeriod(GFX::TMyTime::FromMilliseconds(TAmbientAnimations::NextWaitMs()));
    return true;
}

// May be called again and again, as a running glow timer is not added twice. With an empty pile it
// does nothing, so it has to be called once more when the first gem arrives.
void TScreenDecorations::StartGemGlows()
{
    const TGemCounter* pile = m_screen.GemPile();
    if (pile != nullptr && pile->GetCount() > 0 && m_screen.DecoratedStage() != nullptr &&
        !m_screen.FindDecorationTimer(kGlowTimer))
        m_screen.AddDecorationTimer(kGlowTimer, GFX::TMyTime::FromMilliseconds(TGemCounterGlows::kTickMs));
}

} // namespace NoNo
