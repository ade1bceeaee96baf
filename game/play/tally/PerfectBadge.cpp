/*
 * Places a one-shot seal animation on the given composite, at a fixed design point scaled to the
 * real screen. Show takes the name from AnimationFor, which falls back to English, and turns a
 * failed build into null, so the caller has to check the result.
 */
#include "game/play/tally/PerfectBadge.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"

namespace NoNo {

std::string TPerfectBadge::AnimationFor(const std::string& languageCode)
{
    const std::string own = "badge-anim-" + languageCode;
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    // With no resource manager the name cannot be checked, so the language's own name goes back as
    // it is.
    if (resources == nullptr || resources->HasResource(own))
        return own;
    return "badge-anim-en";
}

GFX::TBlitter* TPerfectBadge::Show(GFX::TCompositeBlitter& screen, float scale, const std::string& languageCode,
                                   bool hurried)
{
    // Cut to whole pixels: at scale 0.75 the design x of 141 gives 105.75 and lands at 105.
    const GFX::TMyPoint at{int32_t(float(kDesignX) * scale), int32_t(float(kDesignY) * scale)};
    try {
        return new GFX::TDIBBlitter(
            &screen, kDepth, std::make_unique<GFX::TStandingMotor>(at),
            std::make_unique<GFX::TDynamicBlitAnimator>(
                AnimationFor(languageCode),
                std::make_unique<GFX::TEaseInOutTIF>(hurried ? kHurriedLandMilliseconds : kLandMilliseconds, 2, 0, 0)),
            GFX::THotspot::Centre);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace NoNo
