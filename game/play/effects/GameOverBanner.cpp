/*
 * Shows the words of a lost level and a picture plate behind them. The order of steps matters: the
 * words are created at the given anchor, measured, moved to the place PlaceGameOverBanner finds,
 * and only then is the plate centred on the rectangle they cover. Words and plate fade in over the
 * same time, so they appear as one. A missing font or an exception ends in a log line and a null
 * result, never in an error for the caller.
 */
#include "game/play/effects/GameOverBanner.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/FontBlitter.h"
#include "game/play/effects/GameOverBannerRoom.h"
#include "game/play/effects/HasFont.h"

namespace NoNo {

namespace {

constexpr int32_t kBannerDepth = 14;
constexpr int32_t kPlateDepth = 15;
constexpr int32_t kFadeInMs = 1200;
constexpr const char* kFont = "bigrio";

} // namespace

GFX::TBlitter* TGameOverBanner::Show(GFX::TCompositeBlitter& screen, const std::string& text,
                                     const GFX::TMyPoint& anchor, const TGameOverBannerRoom* room)
{
    if (!HasFont(kFont)) {
        GFX::WriteMainLogLine("The game-over words cannot be shown: their font " + std::string(kFont) + " is missing");
        return nullptr;
    }
    try {
        auto* banner =
            new GFX::TFontBlitter(&screen, kBannerDepth, kFont, text, std::make_unique<GFX::TStandingMotor>(anchor),
                                  GFX::THotspot::BottomMiddle);
        banner->SetTag(kBannerTag);
        // Placed once its size is known, so that it covers none of the hints the player may still
        // want to read.
        if (room != nullptr) {
            // Turns the drawn rectangle into offsets from the anchor, the form the placing works
            // with. Words drawn at (412, 240), 200 wide and 60 high, around the anchor (512, 300)
            // give (-100, -60, 200, 60).
            const GFX::TMyRect drawn = banner->GetCurrentRect();
            const GFX::TMyRect aroundAnchor{drawn.origin.x - anchor.x, drawn.origin.y - anchor.y, drawn.width,
                                            drawn.height};
            banner->AddMotor(std::make_unique<GFX::TStandingMotor>(PlaceGameOverBanner(*room, aroundAnchor)));
        }
        banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(kFadeInMs, 0, 0));
        ShowPlate(*banner);
        return banner;
    } catch (const std::exception& error) {
        GFX::WriteMainLogLine("The game-over words cannot be shown: " + std::string(error.what()));
        return nullptr;
    }
}

void TGameOverBanner::ShowPlate(GFX::TBlitter& banner)
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    // Without its picture or a parent to hang it under, the plate is left out and the words stand
    // alone.
    if (resources == nullptr || !resources->HasResource(kPlateImage) || banner.GetParent() == nullptr)
        return;
    const GFX::TMyRect words = banner.GetCurrentRect();
    // Halves are whole pixels: words at (412, 240) sized 200 by 60 have their centre at (512,
    // 270).
    const GFX::TMyPoint centre{words.origin.x + words.width / 2, words.origin.y + words.height / 2};
    auto* plate = new GFX::TDIBBlitter(banner.GetParent(), kPlateDepth, std::make_unique<GFX::TStandingMotor>(centre),
                                       std::make_unique<GFX::TDummyBlitAnimator>(kPlateImage), GFX::THotspot::Centre);
    plate->SetTag(kPlateTag);
    plate->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(kFadeInMs, 0, 0));
}

} // namespace NoNo
