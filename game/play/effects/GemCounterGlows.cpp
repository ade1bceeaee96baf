#include "game/play/effects/GemCounterGlows.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Randomizer.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/model/Board.h"
#include "game/screens/GemCounter.h"

namespace NoNo {
namespace {

struct TGlowKind
{
    const char* image;
    int32_t turnMilliseconds;
};

constexpr TGlowKind kOrange{"orangeglow-rotating.png", 40000};
constexpr TGlowKind kBlue{"blueglow-rotating.png", 7000};
constexpr TGlowKind kTurquoise{"turqoiseglow-rotating.png", 9000};
constexpr int32_t kFadeMs = 1200;
constexpr int32_t kFadeSpreadPercent = 65;

bool Light(GFX::TCompositeBlitter& parent, const TGlowKind& kind, const GFX::TMyPoint& at, int32_t fadeMs)
{
    try {
        auto* glow = new GFX::TDIBBlitter(
            &parent, TGemCounterGlows::kDepth, std::make_unique<GFX::TStandingMotor>(at),
            std::make_unique<GFX::TDynamicBlitAnimator>(
                kind.image,
                std::make_unique<GFX::TLinearTIF>(kind.turnMilliseconds, GFX::RepeatMode::RepeatAscending, -1)),
            GFX::THotspot::Centre);
        // In and out once: it is gone when the fade has come back to nothing.
        glow->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(fadeMs, 2, GFX::RepeatMode::RepeatBackForth, -1));
        glow->DisposeAfter(2 * fadeMs);
        return true;
    } catch (const std::exception&) {
        // A data set without the glow pictures loses only the glow.
        return false;
    }
}

int32_t Jitter(int32_t value, int32_t percent)
{
    GFX::TRandomizer* randomizer = GFX::TRandomizer::GetSingleton();
    return randomizer != nullptr ? randomizer->Jitter(value, percent) : value;
}

// x from −w/3 to w/4, y from −0.4 w to w/4 around the point: a glow stays over its gem.
GFX::TMyPoint Scatter(const GFX::TMyPoint& at, int32_t gemWidth)
{
    const int32_t a = -(gemWidth / 3);
    const int32_t b = int32_t(-0.4f * float(gemWidth));
    const int32_t yRange = gemWidth / 4 - b;
    const int32_t xRange = gemWidth / 4 - a;
    const int32_t dy = yRange > 0 ? b + int32_t(uint32_t(DrawRandomNumber()) % uint32_t(yRange)) : 0;
    const int32_t dx = xRange > 0 ? a + int32_t(uint32_t(DrawRandomNumber()) % uint32_t(xRange)) : 0;
    return {at.x + dx, at.y + dy};
}

} // namespace

int32_t TGemCounterGlows::Tick(const TGemCounter& counter, GFX::TCompositeBlitter& parent)
{
    const std::size_t gems = counter.GetCount();
    const std::size_t slots = counter.GetSlots().size();
    if (gems == 0 || slots == 0)
        return 0;
    const int32_t chance = int32_t(uint32_t(DrawRandomNumber()) % 100);
    if (float(chance) >= float(gems) / float(slots) * 100.0f)
        return 0;
    const GFX::TBlitter* gem = counter.PickRandom();
    // A gem still on its way to the counter gets no glow: it would light the board or the buttons.
    if (gem == nullptr || gem->IsInMotion())
        return 0;
    const int32_t fadeMs = Jitter(kFadeMs, kFadeSpreadPercent);
    const int32_t gemWidth = TGemCounter::GetImageWidth("gem-red-noglow.bmp");
    const GFX::TMyPoint at = Scatter(gem->GetMotorPosition(), gemWidth);
    const int32_t pairing = int32_t(uint32_t(DrawRandomNumber()) % 3);
    int32_t lit = Light(parent, kOrange, at, fadeMs) ? 1 : 0;
    if (pairing == 1 || pairing == 2)
        lit += Light(parent, kBlue, at, fadeMs) ? 1 : 0;
    if (pairing == 0 || pairing == 1)
        lit += Light(parent, kTurquoise, at, fadeMs) ? 1 : 0;
    return lit;
}

} // namespace NoNo
