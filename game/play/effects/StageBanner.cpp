#include "game/play/effects/StageBanner.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/play/states/GameScreenPlaces.h"

namespace NoNo {

namespace {

constexpr int32_t kBannerDepth = 14;

} // namespace

GFX::TBlitter* TStageBanner::Show(GFX::TCompositeBlitter& screen, const TGameScreenPlaces& places,
                                  const std::string& templeName, int32_t stage)
{
    auto* banner =
        new GFX::TCompositeBlitter(&screen, kBannerDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    try {
        auto* title =
            new GFX::TFontBlitter(banner, 1, "bigrio", templeName,
                                  std::make_unique<GFX::TStandingMotor>(places.stageTitle), GFX::THotspot::TopMiddle);
        title->SetMaxWidth(places.stageTitleWidth);
        const GFX::TMyPoint stageLine{places.stageTitle.x, places.stageTitle.y + places.stageLineStep};
        new GFX::TFontBlitter(banner, 1, "bigrio", GFX::TranslateText("Stage") + " " + std::to_string(stage),
                              std::make_unique<GFX::TStandingMotor>(stageLine), GFX::THotspot::TopMiddle);
    } catch (const std::exception& error) {
        GFX::WriteMainLogLine("The stage banner cannot be shown: " + std::string(error.what()));
        banner->MarkObsolete();
        return nullptr;
    }
    banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 0, 0));
    return banner;
}

} // namespace NoNo
