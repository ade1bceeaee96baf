/*
 * Puts a temple's name and its stage number on the screen as the two parts of one banner. Both are
 * children of a single composite placed at the origin, so the caller handles them as one through
 * the returned pointer. The font is checked before anything is built, and a failure while building
 * ends in a log line and null, so callers have to expect null.
 */
#include "game/play/effects/StageBanner.h"

#include <algorithm>
#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/play/effects/HasFont.h"
#include "game/play/layout/GameScreenPlaces.h"

namespace NoNo {

namespace {

constexpr int32_t kBannerDepth = 14;
constexpr const char* kFont = "bigrio";

} // namespace

GFX::TBlitter* TStageBanner::Show(GFX::TCompositeBlitter& screen, const TGameScreenPlaces& places,
                                  const std::string& templeName, int32_t stage)
{
    if (!HasFont(kFont)) {
        GFX::WriteMainLogLine("The stage banner cannot be shown: its font " + std::string(kFont) + " is missing");
        return nullptr;
    }
    auto* banner =
        new GFX::TCompositeBlitter(&screen, kBannerDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    try {
        auto* title =
            new GFX::TFontBlitter(banner, 1, kFont, templeName,
                                  std::make_unique<GFX::TStandingMotor>(places.stageTitle), GFX::THotspot::TopMiddle);
        // The width has to be set before the text is read back, because the line breaks counted
        // below come from the wrapping.
        title->SetMaxWidth(places.stageTitleWidth);
        // A long name wraps: the stage stands one step below its last line.
        const auto lines = int32_t(std::count(title->GetText().begin(), title->GetText().end(), '\n')) + 1;
        const GFX::TMyPoint stageLine{places.stageTitle.x, places.stageTitle.y + lines * places.stageLineStep};
        new GFX::TFontBlitter(banner, 1, kFont, GFX::TranslateText("Stage") + " " + std::to_string(stage),
                              std::make_unique<GFX::TStandingMotor>(stageLine), GFX::THotspot::TopMiddle);
    } catch (const std::exception& error) {
        GFX::WriteMainLogLine("The stage banner cannot be shown: " + std::string(error.what()));
        // The banner already has the screen as its parent and may hold the title, so a half-built
        // one is marked for removal.
        banner->MarkObsolete();
        return nullptr;
    }
    banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(300, 0, 0));
    return banner;
}

} // namespace NoNo
